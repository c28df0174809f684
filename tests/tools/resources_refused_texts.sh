#!/usr/bin/env bash
# The resource tool over a small project whose texts file declares an encoding the game refuses
# (windows-1252): it fails, names the file and the encoding before anything else about the texts, says once
# that no text key is checked, and lists no key as missing (the game has none of its texts, for one cause).
# Usage: resources_refused_texts.sh <tovik_resources> <game folder of a small project> <output folder>
set -uo pipefail
tool=$1
source=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$out"
cp -r "$source" "$work/Game"; cp -r "$source/../Game_en" "$work/Game_en"; chmod -R u+w "$work"
sed -i '1s/.*/<?xml version="1.0" encoding="windows-1252"?>/' "$work/Game_en/text.xml"
messages=$("$tool" "$work/Game" missing.zullproject "$out" 2>&1)
status=$?
[ "$status" -eq 1 ] || { echo "the resource tool ended with $status:"; echo "$messages"; exit 1; }
first=$(grep -m1 'text\.xml' <<<"$messages")
grep -q 'error: .*/Game_en/text\.xml: the document declares the encoding "windows-1252"' <<<"$first" ||
    { echo "the first line about the texts file is not its encoding:"; echo "$messages"; exit 1; }
test "$(grep -c 'declares the encoding' <<<"$messages")" = 1 ||
    { echo "the encoding is not named once:"; echo "$messages"; exit 1; }
test "$(grep -c 'no text key is checked' <<<"$messages")" = 1 ||
    { echo "no single line says the keys are not checked:"; echo "$messages"; exit 1; }
if grep -q 'no text has the key\|not a readable text workbook' <<<"$messages"; then
    echo "the one cause is followed by lines of another:"; echo "$messages"; exit 1
fi
exit 0
