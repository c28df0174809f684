#!/bin/bash
# run.sh GAME MODE [seconds] [none|openbox]
# The demo (GAME, beside its packs) in a real window on a virtual screen of its own, with its own HOME and
# XDG folders, and the system boxes it shows outside its window (drawn by a process SDL forks):
#   refused:    a second copy on the same player's files shows its refusal; its log says why, and a
#               SIGTERM ends it and its box.
#   quit-term:  the player's folder cannot be written when the first start, named, is closed: the quit's
#               box asks to try again; a SIGTERM ends the game and its box, its last try logged.
#   quit-kill:  the same box, and the game killed (SIGKILL): the box goes with it, and the next start runs
#               (no box keeps the folder's lock).
#   quit-retry: the same box; the folder is made writable again and "Try again" pressed (Return): the game
#               writes the player's files and ends with 0.
# "openbox" runs that window manager on the screen first. Every wait is for the event it needs, all of them
# within one limit of the seconds (default 55), and how long each end took after its signal is printed.
# Exits 0 when all holds within that limit, 1 otherwise, 77 (skipped) without Xvfb, xdotool, xwininfo or
# python3 (or openbox when asked for).
set -u
GAME=$(realpath "$1"); MODE=$2; SECS=${3:-55}; WM=${4:-none}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../../scripts/lib/virtual-screen.sh"
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
if [ "$WM" = openbox ]; then
    for tool in openbox xprop; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
    done
fi
BASE=$(mktemp -d)
xvfb_pid="" wm_pid="" game_pid="" other_pid="" folder=""
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    [ -n "$other_pid" ] && kill -9 "$other_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$folder" ] && [ -f "$folder" ] && rm -f "$folder"
    rm -rf "$BASE"
}
trap cleanup EXIT
start_game_run
start_virtual_screen 1280x1024x24 || fail "no free display"
if [ "$WM" = openbox ]; then
    start_window_manager openbox "$BASE/wm.log" || fail "openbox did not start"
fi

# Starts a copy of the game; its number in the variable named.
start_copy() {
    (cd "$(dirname "$GAME")" && SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$X/home XDG_CONFIG_HOME=$X/config \
        XDG_DATA_HOME=$X/data XDG_RUNTIME_DIR=$X/runtime exec "$GAME") >> "$BASE/game.log" 2>&1 &
    eval "$1=$!"
}
# The first visible window of that process.
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
# A window of the game's title that is none of the given windows (a system box: SDL's box names no process
# and no class, so the tree of the screen's windows is read).
box_window() {
    local id w
    for id in $(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "The Lantern Keeper[^"]*": ().*/\1/p'); do
        w=$(printf '%d' "$id")
        case " $* " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
    done
    return 1
}
# The first window of the process, into WIN.
wait_for_window() {
    WIN=""
    until [ -n "$WIN" ]; do
        kill -0 "$1" 2>/dev/null || fail "the game ended at start-up"
        in_time || fail "no window of the game appeared"
        WIN=$(window_of "$1")
        sleep 0.1
    done
}
# A system box that is none of the windows given, into BOX.
wait_for_box() {
    until BOX=$(box_window "$@"); do
        in_time || fail "no system box appeared"
        sleep 0.1
    done
}
# The process ends (waited for until the run's one deadline, as a busy machine may be slow to run it to its
# end), its status into ended_with; how long it took is printed.
ends() {
    local pid=$1 start
    start=$(date +%s.%N)
    while kill -0 "$pid" 2>/dev/null; do
        in_time || return 1
        sleep 0.1
    done
    wait "$pid" 2>/dev/null; ended_with=$?
    echo "process $pid ended $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s after it was asked to"
    return 0
}
# The window is gone, waited for until the run's one deadline.
box_gone() {
    while xwininfo -id "$1" >/dev/null 2>&1; do
        in_time || return 1
        sleep 0.1
    done
}
# The player's folder holds no temporary file of a write under way and has not changed for a second: the
# game's writes of the first start are over.
folder_settled() {
    local before now
    before=$(ls -l --time-style=+%s.%N "$1" 2>/dev/null)
    while :; do
        sleep 1
        now=$(ls -l --time-style=+%s.%N "$1" 2>/dev/null)
        if [ "$now" = "$before" ] && ! ls "$1" | grep -q '\.tmp$'; then
            return 0
        fi
        in_time || return 1
        before=$now
    done
}

view_x=0 view_y=0 view_w=1024 view_h=768
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G_\1=/p')"
    scene_view "$G_X" "$G_Y" "$G_WIDTH" "$G_HEIGHT"
}
at() { echo $((view_x + $1 * view_w / 1024)) $((view_y + $2 * view_h / 768)); }
# The first start's name screen, come in whole (its name field's plate at its own colour), then the name.
give_name() {
    local win=$1 sx sy
    geometry "$win"
    read -r sx sy <<<"$(at 330 335)"
    until watch_screen 1 "$sx $sy 89 55 37 6"; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the name screen came in"
        in_time || fail "the name screen did not come in whole"
    done
    xdotool type --delay 40 Rowan
    read -r sx sy <<<"$(at 512 470)"
    xdotool mousemove "$sx" "$sy" click 1
    until [ -n "$(find "$X/data" -name 'Profile_*.prf' 2>/dev/null | head -n 1)" ]; do
        in_time || fail "the name given was not written"
        sleep 0.1
    done
}

start_copy game_pid
wait_for_window "$game_pid"

if [ "$MODE" = refused ]; then
    start_copy other_pid
    until grep -q "another copy of the game runs" "$BASE/game.log"; do
        in_time || fail "the refused copy did not log its refusal"
        sleep 0.1
    done
    wait_for_box "$WIN" $(xdotool search --pid "$other_pid" 2>/dev/null)
    kill -TERM "$other_pid"
    ends "$other_pid" || fail "the refused copy did not end after SIGTERM"
    other_pid=""
    box_gone "$BOX" || fail "the refused copy's box outlived it"
    python3 "$HERE/../windowclose/wm_close.py" "$WIN"
    ends "$game_pid" || fail "the first copy did not end after its window was closed"
    game_pid=""
    [ "$ended_with" = 0 ] || fail "the first copy ended with $ended_with"
    exit 0
fi

give_name "$WIN"
# The player's folder goes, and a plain file stands in its place: nothing can be written in it.
profile=$(find "$X/data" -name 'Profile_*.prf' | head -n 1)
folder=$(dirname "$profile")
folder_settled "$folder" || fail "the first start's writes did not end"
mv "$folder" "$folder.away" && touch "$folder" || fail "the player's folder could not be put away"
python3 "$HERE/../windowclose/wm_close.py" "$WIN"
wait_for_box "$WIN"
grep -q "the game quits with its last save not written" "$BASE/game.log" || fail "the failed quit is not logged"
restore() { rm -f "$folder" && mv "$folder.away" "$folder" || fail "the player's folder could not be put back"; }

case $MODE in
quit-term)
    kill -TERM "$game_pid"
    ends "$game_pid" || fail "the game did not end after SIGTERM in its quit's box"
    game_pid=""
    box_gone "$BOX" || fail "the quit's box outlived the game"
    grep -q "the game is asked to end: its last try of the save failed" "$BASE/game.log" ||
        fail "the last try is not logged"
    ;;
quit-kill)
    kill -KILL "$game_pid"
    ends "$game_pid" || fail "the game did not end by SIGKILL"
    game_pid=""
    box_gone "$BOX" || fail "the quit's box outlived the killed game"
    restore
    start_copy game_pid
    wait_for_window "$game_pid"
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || fail "the next start ended"
    ! grep -q "another copy of the game runs" "$BASE/game.log" || fail "the next start was refused"
    python3 "$HERE/../windowclose/wm_close.py" "$WIN"
    ends "$game_pid" || fail "the next start did not end after its window was closed"
    game_pid=""
    [ "$ended_with" = 0 ] || fail "the next start ended with $ended_with"
    ;;
quit-retry)
    restore
    touch "$BASE/room-made"
    sleep 1
    xdotool windowfocus --sync "$BOX" 2>/dev/null
    xdotool key --window "$BOX" Return
    ends "$game_pid" || fail "the game did not end after \"Try again\""
    game_pid=""
    [ "$ended_with" = 0 ] || fail "the game ended with $ended_with"
    [ -n "$(find "$folder" -type f -newer "$BASE/room-made" | head -n 1)" ] ||
        fail "nothing was written once room was made"
    ;;
*)
    fail "no such mode"
    ;;
esac
exit 0
