# Shell helpers of the checks that play the game in a real window on a virtual screen (sourced, not run):
# every such check starts its own screen with start_virtual_screen (and its window manager with
# start_window_manager), keeps xvfb_pid (and wm_pid) and ends them itself.

# Starts Xvfb with a screen of the given geometry (for example 1600x1000x24) on a display of its own and
# waits until it accepts connections. The server chooses the display itself (-displayfd): it takes the first
# one whose sockets it can bind, and on Linux the abstract socket of a display is bound by one server only,
# so servers started at the same moment (the tests in a window run side by side) never share a display,
# and each test reads only its own screen. Sets xvfb_pid and exports DISPLAY; false when the server did not
# start within 30 s. TOVIK_VIRTUAL_DISPLAY (a number) asks for that display only. The server never resets
# (-noreset), as a desktop's does not: by default an X server resets when its last client leaves (a game
# ended between two starts, a probe of xdotool or xprop between two others), dropping every atom and
# property and reopening its screens, and a game starting during such a reset can be left with no window
# that the check finds by its pid.
start_virtual_screen() {
    local geometry=$1 number_file n=""
    xvfb_pid=""
    number_file=$(mktemp) || return 1
    # The server writes the display's number and a newline to the descriptor once it is ready.
    Xvfb ${TOVIK_VIRTUAL_DISPLAY:+":$TOVIK_VIRTUAL_DISPLAY"} -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
        3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
        if [ "$(wc -l <"$number_file")" -ge 1 ]; then
            n=$(tr -d ' \n' <"$number_file")
            break
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    if [ -n "$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$n"
        return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 1
}

# Starts the window manager named (for example openbox) on the virtual screen, its messages into the file
# given (none: discarded), and waits until it manages the screen: the root window names the manager's check
# window. A manager that ends before it manages the screen (on a machine full of other screens starting and
# ending, openbox at times fails to open a display that xprop opens at once) is started again, twice at the
# most. Sets wm_pid; false when it did not within 30 s. Needs xprop.
start_window_manager() {
    local tries=0
    "$1" >"${2:-/dev/null}" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        if ! kill -0 "$wm_pid" 2>/dev/null; then
            tries=$((tries + 1))
            [ "$tries" -le 2 ] || return 1
            "$1" >>"${2:-/dev/null}" 2>&1 &
            wm_pid=$!
        fi
        sleep 0.1
    done
    return 1
}

# run_parts SCRIPT BUILD PART...: runs the check SCRIPT for each part in turn, with the build folder, and
# exits with the status of the first part that does not pass (77 when it was skipped), else with 0.
run_parts() {
    local script=$1 build=$2 part status
    shift 2
    for part in "$@"; do
        echo "== $part"
        status=0
        "$script" "$build" "$part" || status=$?
        [ "$status" -eq 0 ] || exit "$status"
    done
    exit 0
}

# The pixel reader of the screen, beside this file.
screen_probe=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screen_probe.py

# The colour of one pixel of the screen as "r g b"; nothing when it cannot be read.
screen_pixel() { python3 "$screen_probe" pixel "$1" "$2" 2>/dev/null || true; }

# Watches the screen for up to the given seconds until every probe holds at once, reading the pixels over
# one connection about a hundred times a second, so that a picture shown briefly (a splash) is not missed.
# A probe is "x y r g b [tolerance]" (the pixel shows that colour, within 40 unless given) or "!x y r g b
# [tolerance]" (it does not). True when they all held.
watch_screen() { python3 "$screen_probe" all "$@" 2>/dev/null; }

# screen_shows_which SECONDS NAME PROBE...: watches the screen for up to the seconds until one of the
# probes holds (each "x y r g b tolerance" on the screen, named by the NAME before it) and prints the name of
# the first that does; false when none did. One watch for them all, so that a loaded machine spends its time
# on the game rather than on starting a watch for each.
screen_shows_which() { python3 "$screen_probe" which "$@" 2>/dev/null; }

# True when the screen pixel shows the colour "r g b" within the tolerance (default 40).
screen_shows() {
    local want_r=$3 want_g=$4 want_b=$5 tolerance=${6:-40} r g b
    read -r r g b <<<"$(screen_pixel "$1" "$2")"
    [ -n "${b:-}" ] && [ $(((r - want_r) ** 2 + (g - want_g) ** 2 + (b - want_b) ** 2)) -le $((tolerance ** 2)) ]
}

# The place of the game's 1024x768 scene on the screen for a window at x y of width x height: the scene
# keeps its aspect, centred, with bars beside or above and below it when the window's aspect differs
# (the game letterboxes full screen). Sets view_x, view_y, view_w and view_h.
scene_view() {
    local x=$1 y=$2 w=$3 h=$4
    if [ $((w * 3)) -gt $((h * 4)) ]; then
        view_h=$h view_w=$((h * 4 / 3))
    else
        view_w=$w view_h=$((w * 3 / 4))
    fi
    view_x=$((x + (w - view_w) / 2)) view_y=$((y + (h - view_h) / 2))
}

# Seconds of sound in the capture file of SDL's disk audio driver (44.1 kHz, 16-bit stereo), which it writes
# as the game plays (more slowly than the clock on a busy machine); 0 before the file exists.
capture_seconds() { python3 -c "import os, sys; print(os.path.getsize(sys.argv[1]) / 176400.0)" "$1" 2>/dev/null || echo 0; }

# capture_holds FILE SECONDS: true when the capture holds at least the seconds of sound.
capture_holds() { awk -v want="$2" -v got="$(capture_seconds "$1")" 'BEGIN { exit !(got >= want) }'; }

# capture_plus FILE SECONDS: the capture's length now and the seconds more.
capture_plus() { awk -v now="$(capture_seconds "$1")" -v more="$2" 'BEGIN { print now + more }'; }

# A game run's own folders under $BASE/x (X: home, config, data, runtime, as a fresh player's) and its one
# deadline SECS seconds from now; fail MESSAGE says what did not hold, with the end of $BASE/game.log, and
# ends the check; in_time is true until the deadline.
start_game_run() {
    X=$BASE/x
    mkdir -p "$X/home" "$X/config" "$X/data" "$X/runtime"; chmod 700 "$X/runtime"
    DEADLINE=$(($(date +%s) + SECS))
}
fail() {
    echo "mode=$MODE: $1; the game's log:"; tail -n 20 "$BASE/game.log" 2>/dev/null
    exit 1
}
in_time() { [ "$(date +%s)" -lt "$DEADLINE" ]; }
