#!/bin/bash
# run.sh GAME GAME_FOLDER [wmclose|sigterm|kill] [seconds]
# The guide's small game (GAME_FOLDER: its configuration and its folders, loose or packed, as the build lays
# them out beside the tests) played by the real game GAME in a real window on a virtual screen of its own,
# with its own HOME and XDG folders, by clicks, as a player plays it:
#   wmclose: the yard's pedlar asks "Will you take my brass ring?" and the window is closed by the window
#            manager's close (WM_DELETE_WINDOW) with the question open;
#   sigterm: the same, ended by SIGTERM;
#            in both the game ends by itself with status 0, and the next start shows the yard with no
#            question open and nothing in the bar; the pedlar asks again, and his ring, taken this time,
#            shows in the bar;
#   kill:    the rope is taken and, once a save has landed after it, the pedlar's ring; the game is killed
#            (SIGKILL) right after the ring: the next start shows the rope in the bar and gone from the
#            ground (the ring may be lost with the last step, nothing older).
# Exits 0 when all that holds within the seconds (default 56 in all) and the game logged no warning or
# error; 1 otherwise; 77 (skipped) without Xvfb, xdotool or python3. Every wait is for what the check
# looks at (the screen's pixels, the save file, the process), never for a time, within that one limit:
# a slow machine takes longer, and passes.
set -u
GAME=$1; FOLDER=$(cd "$2" && pwd); MODE=${3:-wmclose}; SECS=${4:-56}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../../scripts/lib/virtual-screen.sh"
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
BASE=$(mktemp -d)
xvfb_pid="" game_pid=""
# A game left running when the check ends is ended at once, and waited for, before its folders go.
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$BASE"
}
trap cleanup EXIT
# The game reads its folders beside its executable: a copy of it, beside links to the game's own.
RUN=$BASE/run X=$BASE/x
mkdir -p "$RUN" "$X/home" "$X/config" "$X/data" "$X/runtime"; chmod 700 "$X/runtime"
cp "$GAME" "$RUN/tovik"
for entry in "$FOLDER"/*; do ln -s "$entry" "$RUN/"; done
DEADLINE=$(($(date +%s) + SECS))
# The seconds since the check began.
elapsed() { echo $((SECS - (DEADLINE - $(date +%s)))); }
fail() {
    echo "mode=$MODE: $1 (at $(elapsed) s); the game's log:"; tail -n 20 "$BASE/game.log" 2>/dev/null
    exit 1
}
start_virtual_screen 1280x1024x24 || fail "no free display"
# True while the game runs: an ended game not yet waited for is a zombie, which kill -0 still finds.
alive() {
    local state
    state=$(ps -o stat= -p "$game_pid" 2>/dev/null) && [ "${state:0:1}" != Z ]
}

WIN=""
view_x=0 view_y=0 view_w=1024 view_h=768
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$WIN" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G_\1=/p')"
    scene_view "$G_X" "$G_Y" "$G_WIDTH" "$G_HEIGHT"
}
at() { echo $((view_x + $1 * view_w / 1024)) $((view_y + $2 * view_h / 768)); }
# A probe of watch_screen at a scene point: "[!]x y r g b [tolerance]".
probe() {
    local not=""
    [ "${1:0:1}" = "!" ] && not="!"
    local p=${1#!}; shift
    echo "$not$(at "$p" "$1") ${*:2}"
}
# What the screen shows, each a set of probes of scene points, told by colours of the guide's pictures.
MENU=("30 300 30 30 70 12" "380 360 120 60 20 12")
YARD=("600 600 40 90 40 12" "60 444 232 195 158 12")
QUESTION=("300 250 60 50 40 12" "632 430 120 60 20 12" "700 350 60 50 40 12")
NO_QUESTION=("!300 250 60 50 40 12")
ITEM_WINDOW=("400 250 230 210 170 12" "640 440 230 210 170 12")
NO_ITEM_WINDOW=("!400 250 230 210 170 12")
# The bar slid up whole: the top and bottom edges of its first slot's frame where they end.
BAR=("412 668 49 45 31 12" "412 671 200 200 200 12" "412 752 200 200 200 12" "412 756 49 45 31 12")
EMPTY=(26 24 16 12) ROPE=(200 170 90 15) RING=(230 200 60 15)
# True while the deadline is ahead.
in_time() { [ "$(date +%s)" -lt "$DEADLINE" ]; }
# see WHAT SECONDS PROBE...: waits until the probes all hold (at most the seconds, and never past the
# deadline); false when they did not.
see() {
    local what=$1 secs=$2 left; shift 2
    left=$((DEADLINE - $(date +%s)))
    [ "$left" -lt "$secs" ] && secs=$left
    [ "$secs" -gt 0 ] || return 1
    geometry
    local probes=() p
    for p in "$@"; do probes+=("$(probe $p)"); done
    watch_screen "$secs" "${probes[@]}"
}
# expect WHAT PROBE...: waits until the probes all hold, up to the deadline (a loaded machine draws each step
# later: one limit for the whole check, none for a step).
expect() {
    local what=$1; shift
    alive || fail "the game ended before $what"
    see "$what" "$SECS" "$@" || fail "the screen did not show $what"
}
click() {
    geometry
    read -r sx sy <<<"$(at "$1" "$2")"
    xdotool mousemove "$sx" "$sy" click 1
}
point() {
    geometry
    read -r sx sy <<<"$(at "$1" "$2")"
    xdotool mousemove "$sx" "$sy"
}
start_game() {
    (cd "$RUN" && SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$X/home XDG_CONFIG_HOME=$X/config \
        XDG_DATA_HOME=$X/data XDG_RUNTIME_DIR=$X/runtime exec ./tovik) >> "$BASE/game.log" 2>&1 &
    game_pid=$!
    WIN=""
    until [ -n "$WIN" ]; do
        alive || fail "the game ended at start-up"
        [ "$(date +%s)" -lt "$DEADLINE" ] ||
            fail "no window of the game appeared (the game: $(ps -o stat=,wchan=,time= -p "$game_pid"); its windows, mapped or not: $(xdotool search --pid "$game_pid" 2>/dev/null | tr '\n' ' '); the screen's: $(xwininfo -root -children 2>&1 | grep '^ *0x' | head -n 10 | tr '\n' ';'))"
        WIN=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
        sleep 0.1
    done
    echo "start $1 at $(elapsed) s"
}
# The menu's Start, which goes on where the player was: clicked again while the menu still shows (it
# takes clicks once its fade-in is over, later on a loaded machine).
to_the_yard() {
    expect "the menu" "${MENU[@]}"
    while see "" 1 "${MENU[@]}"; do
        click 512 380
        see "" 2 "${YARD[@]}" && break
    done
    expect "the yard" "${YARD[@]}"
}
# The pedlar, clicked again until his question shows (the yard takes clicks once it has faded in; a click
# on the darkened yard round the question does nothing).
ask_the_pedlar() {
    alive || fail "the game ended before the pedlar's question"
    until click 60 500 && see "" 2 "${QUESTION[@]}"; do
        alive || fail "the game ended before the pedlar's question"
        in_time || fail "the screen did not show the pedlar's question"
    done
}
# The rope on the ground, clicked again while it still lies there.
take_the_rope() {
    until click 230 614 && see "" 2 "!230 614 ${ROPE[*]}"; do
        alive || fail "the game ended before the rope was taken"
        in_time || fail "the rope was not taken"
    done
}
# The new-item window that shows what was taken, clicked (again while it still shows whole: it takes the
# click once it has come in): the item flies into the bar.
into_the_bar() {
    expect "the new-item window" "${ITEM_WINDOW[@]}"
    until click 512 300 && see "" 2 "${NO_ITEM_WINDOW[@]}"; do
        see "" 1 "${ITEM_WINDOW[@]}" || break
    done
    expect "the new-item window gone" "${NO_ITEM_WINDOW[@]}"
}
# The save file's number and time of change ("none" before the first save).
save_stamp() {
    local file
    file=$(find "$X/data" -name Save_01.zul 2>/dev/null | head -n 1)
    [ -n "$file" ] && stat -c '%i %.9Y' "$file" 2>/dev/null || echo none
}
# saved_since STAMP TIME: waits until a save has replaced the file of the stamp after the time (a save is
# renamed into place, so the file is a new one).
saved_since() {
    local now inode changed
    while :; do
        now=$(save_stamp)
        if [ "$now" != "$1" ] && [ "$now" != none ]; then
            read -r inode changed <<<"$now"
            awk -v a="$changed" -v b="$2" 'BEGIN { exit !(a >= b) }' && return 0
        fi
        alive || fail "the game ended before it saved the step"
        in_time || fail "the game did not save the step"
        sleep 0.1
    done
}
# The pedlar's "Yes" (clicked again while his question still shows: it takes the click once it has faded
# in), and his ring sent into the bar.
take_the_ring() {
    ask_the_pedlar
    until click 392 430 && see "" 2 "${NO_QUESTION[@]}"; do
        alive || fail "the game ended before the pedlar's question was answered"
        in_time || fail "the pedlar's question was not answered"
    done
    into_the_bar
}
# The window manager's close.
close_the_window() { python3 "$HERE/../../platform/windowclose/wm_close.py" "$WIN"; }
# slots N[:WANT]...: what the bar's slots N show, one word each ("empty", "rope", "ring" or "other"; "nobar"
# for each when the bar did not rise), the bar slid up once by the pointer over it for them all; the pointer
# goes back over the yard after. With WANT (an item just sent flying into the bar, or one the slot must hold),
# the slot is watched until it shows that, up to the deadline: the slot shows empty until the item lands,
# later on a loaded machine.
slots() {
    local spec n want p what left held=()
    # The bar rises as the pointer comes into the strip along the bottom edge (from y 660): the pointer is
    # taken out of the strip and brought in again, as a player would, until the bar is up (a coming-in
    # that the bar cannot answer, while it still slides down from the slot looked at before, say, is not
    # answered later).
    until point 512 600 && point 512 720 && see "the bar" 1 "${BAR[@]}"; do
        in_time || { for spec in "$@"; do held+=(nobar); done; echo "${held[*]}"; return; }
    done
    # A slot shows its picture with the bar: watched, while the bar stays up, until one of them holds (and,
    # with a WANT, until that one does). The bar gone down before, it is brought up again.
    for spec in "$@"; do
        n=${spec%%:*} want=${spec#*:}
        [ "$want" = "$spec" ] && want=""
        p=$(at $((312 + n * 100)) 712) what=other
        while in_time; do
            left=$((DEADLINE - $(date +%s)))
            if what=$(screen_shows_which $((left < 2 ? left : 2)) empty "$p ${EMPTY[*]}" rope "$p ${ROPE[*]}" ring "$p ${RING[*]}"); then
                [ -z "$want" ] || [ "$what" = "$want" ] && break
            else
                what=other
            fi
            see "" 1 "${BAR[@]}" || until point 512 600 && point 512 720 && see "the bar" 1 "${BAR[@]}"; do
                in_time || break
            done
        done
        echo "slot $n at $(elapsed) s: $what" >&2
        held+=("$what")
    done
    point 600 300
    echo "${held[*]}"
}
ended() {
    while alive; do
        [ "$(date +%s)" -lt "$DEADLINE" ] || fail "the game did not end $1"
        sleep 0.1
    done
    wait "$game_pid"; local rc=$?; game_pid=""
    [ "$rc" = 0 ] || fail "the game ended with $rc $1"
}
killed() {
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null; game_pid=""
}

case "$MODE" in
wmclose | sigterm)
    start_game 1
    to_the_yard
    ask_the_pedlar
    if [ "$MODE" = wmclose ]; then
        close_the_window
    else
        kill -TERM "$game_pid"
    fi
    ended "with the question open"
    [ -n "$(find "$X/data" -name Save_01.zul)" ] || fail "the game saved nothing as it ended"

    start_game 2
    to_the_yard
    see "" 1 "${NO_QUESTION[@]}" || fail "the question is open at the start, answered by nobody"
    held=$(slots 1)
    [ "$held" != nobar ] || fail "the bar did not slide up"
    [ "$held" = empty ] || fail "the bar holds $held, though nobody answered the question"
    take_the_ring
    held=$(slots 1:ring)
    [ "$held" = ring ] || fail "the ring answered for is not in the bar (it holds $held)"
    close_the_window
    ended "after its window was closed"
    ;;
kill)
    start_game 1
    to_the_yard
    before=$(save_stamp)
    take_the_rope
    taken=$(date +%s.%N)
    into_the_bar
    # The ring is taken once the save of the rope has landed, however long a loaded machine takes to
    # write it; the game is killed right after it.
    saved_since "$before" "$taken"
    take_the_ring
    killed

    start_game 2
    to_the_yard
    see "" 1 "!230 614 ${ROPE[*]}" || fail "the rope taken and saved before the kill lies on the ground again"
    see "" 1 "${NO_QUESTION[@]}" || fail "the question answered before the kill is open again"
    read -r held ring <<<"$(slots 1:rope 2)"
    [ "$held" != nobar ] || fail "the bar did not slide up"
    [ "$held" = rope ] || fail "a kill right after the ring was taken lost the rope taken and saved before (the bar holds $held)"
    echo "the ring taken right before the kill: $ring"
    case "$ring" in ring | empty) ;; *) fail "the bar's second slot shows $ring" ;; esac
    close_the_window
    ended "after its window was closed"
    ;;
*) echo "unknown mode '$MODE' (wmclose, sigterm or kill)"; exit 2 ;;
esac
# What the game says in all its starts: nothing is wrong.
WRONG=$(grep -m 5 -e '^\[warning\]' -e '^\[error\]' -e 'Fatal signal' "$BASE/game.log")
[ -z "$WRONG" ] || fail "the game warned: $WRONG"
echo "mode=$MODE: passed in $(elapsed) s"
exit 0
