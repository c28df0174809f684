#!/usr/bin/env bash
# The resource tool over the demo on a machine with no desktop session (no XDG_RUNTIME_DIR, no display, no
# video driver chosen): it passes, prints nothing about a display it does not need, and no error about the
# sound it does not play (its log on).
# Usage: resources_quiet.sh <tovik_resources> <game folder> <output folder>
set -uo pipefail
tool=$1
game=$2
out=$3
rm -rf "$out"
messages=$(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TOVIK_LOG=1 \
    "$tool" "$game" demo.zullproject "$out" 2>&1)
status=$?
[ "$status" -eq 0 ] || { echo "the resource tool ended with $status:"; echo "$messages"; exit 1; }
if grep -qi 'XDG_RUNTIME_DIR\|display' <<<"$messages"; then
    echo "the resource tool complained about a display:"; echo "$messages"; exit 1
fi
if grep -q '^\[error\]\|^tovik_resources: error' <<<"$messages"; then
    echo "the resource tool printed an error:"; echo "$messages"; exit 1
fi
exit 0
