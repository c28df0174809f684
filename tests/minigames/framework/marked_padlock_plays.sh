#!/bin/bash
# marked_padlock_plays.sh GAME PACKTOOL [xml|bin] [start: active|action] [drive: hand|ff] [seconds]
# Plays the small padlock project of tests/data/minigames/marked_padlock with the real game, in a fresh
# temporary run folder with its own HOME and XDG folders. One location ("Room") whose minigame switcher "Box"
# (400:300, 200 x 150) leads to the map of a CPadlockMinigame of one stud and one button "TurnLeft"
# (412:600, 200 x 100), whose one press solves it; its "OnFinished" quits the game, so a game whose padlock
# is solved ends by itself with status 0.
#   start active = the padlock is written "Active" 1 in its map and nothing starts it (as in the files)
#   start action = "Active" 0, and the switcher's "OnMove" list starts it (CStartMGAction) on the way in
#   drive hand   = in a window on a virtual screen of its own (Xvfb): clicks (xdotool) on the switcher, then
#                  on the padlock's button, again every few seconds until the game ends
#   drive ff     = headless (SDL's offscreen driver): the location's "OnEnter" starts a CFastForwardAction
# "bin" plays the maps packed by the pack tool. Exits 0 when the game quit by itself in time, 1 when it did
# not, 77 (skipped) for the hand drive without Xvfb or xdotool.
set -u
GAME=$1; PACKTOOL=$2; FORM=${3:-xml}; START=${4:-active}; DRIVE=${5:-hand}; SECS=${6:-30}
HERE=$(cd "$(dirname "$0")" && pwd)
DATA=$(cd "$HERE/../../data/minigames/marked_padlock" && pwd)
LIB=$HERE/../../../scripts/lib
# shellcheck source=../../support/small_game.sh
. "$HERE/../../support/small_game.sh"
if [ "$DRIVE" = hand ]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null || { echo "no $tool: skipped"; exit 77; }
  done
  # shellcheck source=../../../scripts/lib/virtual-screen.sh
  . "$LIB/virtual-screen.sh"
fi
BASE=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$BASE"' EXIT
RUN=$BASE/run_${FORM}_${START}_$DRIVE
small_game_folder "$RUN" "$GAME" "$DATA"
M=$RUN/src/Game/maps
[ "$DRIVE" = ff ] || sed -i '/BEGIN ff/,/END ff/d' "$M/room.zullmap"
if [ "$START" = action ]; then
  sed -i 's|<PROPERTY NAME="Active">1</PROPERTY>|<PROPERTY NAME="Active">0</PROPERTY>|' "$M/lock.zullmap"
else
  sed -i '/BEGIN action/,/END action/d' "$M/room.zullmap"
fi
small_game_form "$RUN" "$DATA" "$FORM" "$PACKTOOL" || exit 1
cd "$RUN"
ENVS="SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$RUN/x/home XDG_CONFIG_HOME=$RUN/x/config XDG_DATA_HOME=$RUN/x/data
XDG_RUNTIME_DIR=$RUN/x/runtime"
if [ "$DRIVE" = ff ]; then
  env $ENVS SDL_VIDEODRIVER=offscreen timeout "$SECS" ./tovik > game.log 2>&1
  RC=$?
else
  start_virtual_screen 1280x1024x24 || { echo "the virtual screen did not start"; exit 1; }
  env $ENVS timeout "$SECS" ./tovik > game.log 2>&1 &
  GPID=$!
  WIN=
  for _ in $(seq 100); do
    GAMEPID=$(pgrep -P "$GPID" | head -1)
    # The game's visible window: SDL makes a small unmapped window of its own as well, and on a busy machine
    # a search may find that one before the game's window shows.
    WIN=$(xdotool search --onlyvisible --pid "${GAMEPID:-0}" 2>/dev/null | head -1)
    [ -n "$WIN" ] && break
    kill -0 "$GPID" 2>/dev/null || break
    sleep 0.2
  done
  if [ -n "$WIN" ]; then
    # The game's 1024 x 768 is scaled into the window, keeping its shape and centred: map game points to it,
    # from the window's size at the moment of the click (a window may still change its size after it shows).
    at() {
      eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null)"
      awk -v w="${WIDTH:-1024}" -v h="${HEIGHT:-768}" -v x="$1" -v y="$2" 'BEGIN { s = w / 1024;
        if (h / 768 < s) s = h / 768; printf "%d %d", (w - 1024 * s) / 2 + x * s, (h - 768 * s) / 2 + y * s }'
    }
    sleep 1
    # The switcher, then the button; again while the game runs (a click on the switcher's place in the
    # padlock's map falls on the padlock, which takes no input, and a press during a turn is dropped).
    while kill -0 "$GPID" 2>/dev/null; do
      xdotool mousemove --window "$WIN" $(at 500 375) sleep 0.3 click 1 2>/dev/null   # the switcher "Box"
      sleep 2
      xdotool mousemove --window "$WIN" $(at 512 650) sleep 0.3 click 1 2>/dev/null   # the button "TurnLeft"
      sleep 2
    done
  else
    echo "no window of the game found" >> game.log
  fi
  wait "$GPID" 2>/dev/null; RC=$?
fi
echo "form=$FORM start=$START drive=$DRIVE exit=$RC"
if [ "$RC" != 0 ]; then
  echo "the padlock was not solved: the game did not quit by itself (124: still running at the timeout)"
  tail -n 40 game.log
  exit 1
fi
