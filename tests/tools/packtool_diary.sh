#!/usr/bin/env bash
# The pack tool warns of a diary tab that an arrow (CChangeDiaryPageAction) turns while its page turn can
# never run: the demo's notes tab (demo/Game/maps/diary.zullmap) without its "Switch page scenario", and
# with a scenario whose CSwitchDiaryPageAction turns another tab, is warned of naming the file, the tab,
# the arrow and the guide's section; the demo as it is and the guide's own game (tests/engine/guide_game)
# pack with no such warning.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
guide=$(realpath "$2")
demo=$(realpath "$3")
cd "$work"
cp -r "$demo/Game" demo
"$tool" demo demo_pack 2>"$work/demo.log"
if grep -q "CChangeDiaryPageAction" demo.log; then
    echo "the demo packs with a diary tab warned of:"; cat demo.log; exit 1
fi
"$tool" "$guide/Game" guide 2>"$work/guide.log"
if grep -q "warning\|error" guide.log; then
    echo "the guide's game packs with a warning:"; cat guide.log; exit 1
fi

tab="warning: .*/maps/diary.zullmap: object 'NotesTab' (CDiaryTab), field \"Switch page scenario\": the arrow 'Turn[A-Za-z]*' (CChangeDiaryPageAction) turns this tab, but"
rm -rf bad && cp -r "$demo/Game" bad
sed -i '/<PROPERTY NAME="Switch page scenario">7010:1:1:0:0:0:0:0:0:0:80<\/PROPERTY>/d' bad/maps/diary.zullmap
"$tool" bad bad_pack 2>"$work/none.log"
expect_warning none.log "$tab the tab names no \"Switch page scenario\": a page turns only when .*; see docs/making-a-game.md, 'The diary'" \
    "the notes tab without a switch scenario"
test "$(grep -c "CChangeDiaryPageAction" none.log)" = 1 || { echo "not one diary warning:"; cat none.log; exit 1; }

rm -rf bad && cp -r "$demo/Game" bad
# The turn's action names the objectives tab instead of the notes tab.
sed -i '/NAME="TurnThePage"/,/<\/OBJECT>/s|<PROPERTY NAME="Diary tab">7010:1:1:0:0:0:0:0:0:0:12</PROPERTY>|<PROPERTY NAME="Diary tab">7010:1:1:0:0:0:0:0:0:0:30</PROPERTY>|' \
    bad/maps/diary.zullmap
grep -q 'Diary tab">7010:1:1:0:0:0:0:0:0:0:30<' bad/maps/diary.zullmap || { echo "the turn's tab was not changed"; exit 1; }
"$tool" bad bad_pack 2>"$work/other.log"
expect_warning other.log "$tab its \"Switch page scenario\" 'NotesTurn' runs no CSwitchDiaryPageAction whose \"Diary tab\" is this tab" \
    "the notes tab whose switch scenario turns another tab"
test "$(grep -c "CChangeDiaryPageAction" other.log)" = 1 || { echo "not one diary warning:"; cat other.log; exit 1; }
