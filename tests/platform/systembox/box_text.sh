#!/bin/bash
# box_text.sh TESTS_PLATFORM TEXTS_FILE OUTPUT_FOLDER [seconds]
# SDL's real system box on a virtual screen of its own draws the demo's German quit text (TEXTS_FILE), shown
# in the C locale, as it draws the same text with plain quotes in a UTF-8 locale (box_text.py). Exits 0 when
# it does within the seconds (default 40), 1 otherwise, 77 (skipped) without Xvfb, xwininfo or python3.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../../scripts/lib/virtual-screen.sh"
for tool in Xvfb xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
start_virtual_screen 1024x768x24 || { echo "no free display"; exit 1; }
python3 "$HERE/box_text.py" "$1" "$2" "${4:-40}" "$3"
