#!/bin/bash
# run.sh GAME [fault|control] [seconds]
# The demo's first start in a fresh player folder, played by the real game (GAME, beside the demo's packs)
# in a real window on a virtual screen of its own, with its own HOME and XDG folders:
#   fault:   the first start's window is closed from outside (a window manager's close) while the name
#            screen asks for the player's name; the second start must ask again: "Rowan" is typed and
#            accepted there, and its window closed.
#   control: the first start is given the name, then its window closed.
# Exits 0 when a profile named Rowan was written and none named "developer" (a player nobody named), each
# start ended by itself with status 0 within the seconds (default 55 in all: every wait is for what the
# check looks at, within that one limit); 1 otherwise; 77 (skipped)
# without Xvfb, xdotool or python3.
set -u
GAME=$1; MODE=${2:-fault}; SECS=${3:-55}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../../scripts/lib/virtual-screen.sh"
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
BASE=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$BASE"
}
trap cleanup EXIT
start_game_run
start_virtual_screen 1280x1024x24 || fail "no free display"

WIN=""
view_x=0 view_y=0 view_w=1024 view_h=768
# The scene's place on the screen, from the window's place and size; a scene point's place on the screen.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G_\1=/p')"
    scene_view "$G_X" "$G_Y" "$G_WIDTH" "$G_HEIGHT"
}
at() { echo $((view_x + $1 * view_w / 1024)) $((view_y + $2 * view_h / 768)); }
# The name screen, told by the plate of its name field.
name_screen() {
    geometry
    read -r sx sy <<<"$(at 330 335)"
    screen_shows "$sx" "$sy" 89 55 37
}
start_game() {
    (cd "$(dirname "$GAME")" && SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$X/home XDG_CONFIG_HOME=$X/config \
        XDG_DATA_HOME=$X/data XDG_RUNTIME_DIR=$X/runtime exec "$GAME") >> "$BASE/game.log" 2>&1 &
    game_pid=$!
    WIN=""
    until [ -n "$WIN" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start-up"
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "no window of the game appeared"
        WIN=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
        sleep 0.1
    done
}
wait_for_the_name_screen() {
    until name_screen; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the name screen"
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "start $1 did not ask for a name"
        sleep 0.2
    done
}
give_name() {
    # The name is typed once the name screen has come in whole (its plate at its own colour, past the fade).
    geometry
    read -r sx sy <<<"$(at 330 335)"
    until watch_screen 1 "$sx $sy 89 55 37 6"; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the name screen came in"
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "the name screen did not come in whole"
    done
    xdotool type --delay 40 Rowan
    geometry
    read -r sx sy <<<"$(at 512 470)"
    xdotool mousemove "$sx" "$sy" click 1
    # The name taken, the screen goes: waited for, however long a loaded machine takes.
    while name_screen; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while it took the name"
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "the name screen stayed after the name was given"
        sleep 0.1
    done
}
# The window manager's close, then the game's own way out.
close_game() {
    python3 "$HERE/../../platform/windowclose/wm_close.py" "$WIN"
    while kill -0 "$game_pid" 2>/dev/null; do
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "the game did not end after its window was closed"
        sleep 0.1
    done
    wait "$game_pid"; local rc=$?; game_pid=""
    [ "$rc" = 0 ] || fail "the game ended with $rc"
}

start_game
wait_for_the_name_screen 1
if [ "$MODE" = fault ]; then
    close_game
    start_game
    wait_for_the_name_screen 2
fi
give_name
close_game

NAMES=$(grep -rhos --include='Profile_*.prf' '<Player_name>[^<]*' "$X/data" | sed 's/<Player_name>//' | tr '\n' ' ')
echo "mode=$MODE: profiles: ${NAMES:-none}"
case " $NAMES" in *" developer"*) fail "a profile nobody named was made" ;; esac
case " $NAMES" in *" Rowan "*) exit 0 ;; esac
fail "no profile holds the name given"
