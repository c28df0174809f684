#!/usr/bin/env bash
# The pack tool names each key the engine asks for itself (the window's title, a second copy's and an unusable
# lock file's messages, a damaged player's names, each save failure's words and the quit's box) that the texts
# of a language's folder lack, with the file and the language: none for the demo's German texts, which have
# them all; the two taken out of a copy of them; the damaged player's two of the guide's game, whose English
# texts lack them. A root folder's texts name no language and are not checked.
# Usage: packtool_engine_texts.sh <tovik_packtool> <repository root>
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
root=$2
"$tool" "$root/demo/Game_de" "$work/whole" 2>"$work/whole.log"
expect_no_warning "$work/whole.log" "of the demo's German texts"

mkdir -p "$work/Game_de"
grep -v -e '>SAVE_TRY_AGAIN<' -e '>SAVE_FAILED_DISK_FULL_AT_QUIT<' "$root/demo/Game_de/text.xml" >"$work/Game_de/text.xml"
"$tool" "$work/Game_de/" "$work/lacking" 2>"$work/lacking.log"
test -s "$work/lacking.zul" || { echo "no pack of the texts that lack keys"; cat "$work/lacking.log"; exit 1; }
for key in SAVE_TRY_AGAIN SAVE_FAILED_DISK_FULL_AT_QUIT; do
    expect_text "$work/lacking.log" "tovik_packtool: warning: $work/Game_de/text.xml: the texts of the language \"de\" lack the key \"$key\", which the engine asks for itself; see docs/making-a-game.md, 'The texts file'"
done
expect_warnings "$work/lacking.log" 2 "two warnings, one for each key taken out"

"$tool" "$root/tests/engine/guide_game/Game_en" "$work/guide" 2>"$work/guide.log"
for key in CORRUPTED_DATA CORRUPTED_PROFILE_NAME; do
    expect_text "$work/guide.log" "the texts of the language \"en\" lack the key \"$key\", which the engine asks for itself"
done
expect_warnings "$work/guide.log" 2 "two warnings, the damaged player's names"

mkdir -p "$work/Game"
cp "$work/Game_de/text.xml" "$work/Game/text.xml"
"$tool" "$work/Game" "$work/rooted" 2>"$work/rooted.log"
expect_no_warning "$work/rooted.log" "of a root folder's texts"
