#!/bin/bash
# The display check scripts/run-game makes before it builds: without a display (none named, an X display that
# does not answer, a Wayland name without its socket) it says what is wrong and the xvfb-run line to play on a
# virtual screen, and fails; with one (a virtual screen, a Wayland socket) or SDL's own driver chosen it is
# silent and passes. The cases that need Xvfb or python3 are skipped without them. Exits 0 when every case
# holds, 1 otherwise.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
. "$ROOT/scripts/lib/virtual-screen.sh"
check="$ROOT/scripts/lib/check-display"
scratch=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0
advice='xvfb-run -s "-screen 0 1280x1024x24" scripts/run-game'

# expect NAME STATUS WORDS VARIABLE=VALUE...: the check, run with only the variables given of the display's,
# ends with STATUS and says WORDS and the advice on standard error (nothing at all for 0).
expect() {
    local name=$1 want=$2 words=$3 status=0 told
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$scratch" "$@" \
        "$check" scripts/run-game >"$scratch/out" 2>"$scratch/err" || status=$?
    told=$(cat "$scratch/out" "$scratch/err")
    if [ "$status" -ne "$want" ]; then
        echo "$name: ended with $status, not $want: $told"
        failed=1
    elif [ "$want" -eq 0 ] && [ -n "$told" ]; then
        echo "$name: said something with a display there: $told"
        failed=1
    elif [ "$want" -ne 0 ] && { ! grep -qF -- "$words" "$scratch/err" || ! grep -qF -- "$advice" "$scratch/err"; }; then
        echo "$name: does not say '$words' and '$advice': $told"
        failed=1
    else
        echo "$name: ok"
    fi
}

expect "no display" 1 "run-game: no display is set"
expect "an offscreen driver chosen" 0 ""  SDL_VIDEODRIVER=offscreen
expect "a Wayland name without its socket" 1 "the Wayland display 'wayland-7' has no socket" WAYLAND_DISPLAY=wayland-7

if command -v python3 >/dev/null; then
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$scratch/wayland-3"
    expect "a Wayland socket" 0 "" WAYLAND_DISPLAY=wayland-3
else
    echo "a Wayland socket: skipped, python3 is missing"
fi

if command -v xdpyinfo >/dev/null; then
    # A display number no server of this machine takes (a server chooses the lowest free one).
    expect "an X display that does not answer" 1 "the display ':64999' does not answer" DISPLAY=:64999
else
    echo "an X display that does not answer: skipped, xdpyinfo is missing"
fi

if command -v Xvfb >/dev/null && start_virtual_screen 640x480x24; then
    expect "a virtual screen" 0 "" DISPLAY="$DISPLAY"
else
    echo "a virtual screen: skipped, no Xvfb screen started"
fi
exit "$failed"
