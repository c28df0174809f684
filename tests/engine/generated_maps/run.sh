#!/bin/bash
# run.sh GENERATOR MAPS_FOLDER MAP...
# The demo's maps that a generator writes are its output: GENERATOR (a python3 script that takes the folder
# to write into) is run into a folder of its own, and each MAP it wrote must equal the committed one in
# MAPS_FOLDER byte for byte. Exits 0 when they all do; 1 (with the differences) otherwise; 77 (skipped)
# without python3.
set -u
GENERATOR=$1; MAPS=$2; shift 2
command -v python3 >/dev/null || { echo "skipped: python3 is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
python3 "$GENERATOR" "$OUT" || { echo "$GENERATOR failed"; exit 1; }
status=0
for map in "$@"; do
    if ! diff -u "$MAPS/$map" "$OUT/$map" > "$OUT/$map.diff"; then
        echo "$map: the committed map is not what $(basename "$GENERATOR") writes ($(grep -c '^[-+][^-+]' "$OUT/$map.diff") lines differ):"
        head -n 40 "$OUT/$map.diff"
        status=1
    fi
done
[ "$status" = 0 ] && echo "the committed maps are what $(basename "$GENERATOR") writes: $*"
exit "$status"
