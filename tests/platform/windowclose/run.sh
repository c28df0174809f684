#!/bin/bash
# run.sh GAME PACKTOOL [xml|bin] [destroy|wmclose|kill] [seconds] [none|openbox]
# Plays the small project beside this script (one empty location and a HUD; it saves into its slot when it
# quits) with the real game in a real window, on a virtual screen of its own, in a fresh temporary run
# folder with its own HOME and XDG folders, and closes its window from outside after 3 s:
#   destroy = `xdotool windowclose` (XDestroyWindow, as when the X server or another client destroys it)
#   wmclose = wm_close.py (the WM_DELETE_WINDOW message a window manager's close button sends)
#   kill    = `xkill -id` (the X server drops the game's connection, as its kill of a client does)
# "bin" plays the maps packed by the pack tool; "openbox" runs that window manager on the screen first, which
# frames the window (and keeps it mapped in its frame) as a player's desktop does. Exits 0 when the game ended by itself with status 0, wrote
# its save (Save_01.zul), logged no X error of Xlib's own ("BadWindow"), no crash and no abort, and logged
# the window's loss where it was destroyed or its connection dropped; 1 otherwise; 77 (skipped) without
# Xvfb, xdotool, xkill or python3 (and, with a window manager, without it or xprop).
set -u
GAME=$1; PACKTOOL=$2; FORM=${3:-xml}; HOW=${4:-destroy}; SECS=${5:-30}; WM=${6:-none}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../../scripts/lib/virtual-screen.sh"
. "$HERE/../../support/small_game.sh"
tools="Xvfb xdotool xkill python3"; [ "$WM" = none ] || tools="$tools $WM xprop"
for tool in $tools; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
BASE=$(mktemp -d)
xvfb_pid="" game_pid="" wm_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$BASE"
}
trap cleanup EXIT
RUN=$BASE/run_${FORM}_$HOW
small_game_folder "$RUN" "$GAME" "$HERE"
small_game_form "$RUN" "$HERE" "$FORM" "$PACKTOOL" || exit 1
start_virtual_screen 1280x1024x24 || { echo "the virtual screen did not start"; exit 1; }
if [ "$WM" != none ]; then
  start_window_manager "$WM" "$BASE/wm.log" || { echo "$WM did not start"; cat "$BASE/wm.log"; exit 1; }
fi
cd "$RUN"
SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$RUN/x/home XDG_CONFIG_HOME=$RUN/x/config XDG_DATA_HOME=$RUN/x/data \
  XDG_RUNTIME_DIR=$RUN/x/runtime ./tovik > game.log 2>&1 &
game_pid=$!
# One limit for the window to show and the game to end after the close: a busy machine may take long over
# either.
DEADLINE=$(($(date +%s) + SECS))
WIN=""
while [ "$(date +%s)" -lt "$DEADLINE" ]; do
  kill -0 "$game_pid" 2>/dev/null || break
  WIN=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
  [ -n "$WIN" ] && break
  sleep 0.1
done
if [ -z "$WIN" ]; then
  # Whether the game still runs (the limit passed) or ended first, and with what.
  if kill -0 "$game_pid" 2>/dev/null; then
    how_it_stands="still running after the limit of $SECS s"
  else
    wait "$game_pid"; how_it_stands="ended with status $? after $((SECS - DEADLINE + $(date +%s))) s"
    game_pid=""
  fi
  echo "form=$FORM how=$HOW: no window of the game appeared, the game $how_it_stands; the screen's windows:"
  xwininfo -root -children 2>&1 | grep '^ *0x' | head -n 10
  echo "its log:"; tail -n 20 game.log
  exit 1
fi
sleep 3
case "$HOW" in
  destroy) xdotool windowclose "$WIN" ;;
  wmclose) python3 "$HERE/wm_close.py" "$WIN" ;;
  kill) xkill -id "$WIN" > /dev/null ;;
esac
RC=124
while :; do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"; RC=$?; game_pid=""
    break
  fi
  [ "$(date +%s)" -lt "$DEADLINE" ] || break
  sleep 0.1
done
SAVE=no; [ -f x/data/Test/WindowClose/CE/profile/Save_01.zul ] && SAVE=yes
SEEN=$(grep -o -m1 -e 'BadWindow' game.log; grep -o -m1 -e 'Fatal signal [0-9]*' -e 'Abort[a-z]*' game.log)
SEEN=$(echo $SEEN)
TOLD=yes
case "$HOW" in
  destroy) grep -q "is gone (X error" game.log || TOLD=no ;;
  kill) grep -q "the connection to the X server is lost" game.log || TOLD=no ;;
esac
echo "form=$FORM how=$HOW wm=$WM: game exit=$RC (124: still running $SECS s after its start), save written: $SAVE," \
     "loss logged: $TOLD, seen: ${SEEN:-nothing}"
if [ "$RC" = 0 ] && [ "$SAVE" = yes ] && [ -z "$SEEN" ] && [ "$TOLD" = yes ]; then
  exit 0
fi
tail -n 30 game.log
exit 1
