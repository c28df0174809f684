#!/usr/bin/env bash
# The pack tool checks a game folder as the engine will read it: a reference of one map to an object of
# another map of the folder is right, a reference to a GUID that no map of the folder has is named (file,
# object, field and the guide's section), and a texts file the game would refuse (rows without the
# workbook around them) fails the run, naming the file and the shape the game reads.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
mkdir -p "$work/src/maps"
cat >"$work/src/maps/room.zullmap" <<'XML'
<HIERARCHY>
  <OBJECT NAME="Room" CLASSNAME="CHierarchyRoot" GUID="7200:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Door" CLASSNAME="CActiveElement" GUID="7200:1:1:0:0:0:0:0:0:0:2">
      <OBJECT NAME="OnClick_ShowLamp" CLASSNAME="CShowAction" GUID="7200:1:1:0:0:0:0:0:0:0:3">
        <SCHEMA><PROPERTY NAME="Target">7201:1:1:0:0:0:0:0:0:0:2</PROPERTY></SCHEMA>
      </OBJECT>
      <OBJECT NAME="OnClick_ShowGhost" CLASSNAME="CShowAction" GUID="7200:1:1:0:0:0:0:0:0:0:4">
        <SCHEMA><PROPERTY NAME="Target">7201:1:1:0:0:0:0:0:0:0:9</PROPERTY></SCHEMA>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
cat >"$work/src/maps/hall.zullmap" <<'XML'
<HIERARCHY>
  <OBJECT NAME="Hall" CLASSNAME="CHierarchyRoot" GUID="7201:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Lamp" CLASSNAME="CPassiveElement" GUID="7201:1:1:0:0:0:0:0:0:0:2"/>
  </OBJECT>
</HIERARCHY>
XML
cat >"$work/src/text.xml" <<'XML'
<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="Texts">
  <Table>
   <Row><Cell><Data ss:Type="String">DOOR</Data></Cell><Cell><Data ss:Type="String">A door</Data></Cell></Row>
  </Table>
 </Worksheet>
</Workbook>
XML
cd "$work"
"$tool" src game 2>"$work/game.log"
test -s game.zul
expect_warning game.log "warning: .*room.zullmap: object 'OnClick_ShowGhost' (CShowAction), field \"Target\": it names the GUID \"7201:1:1:0:0:0:0:0:0:0:9\", which no object of the map or of the game has; the reference finds nothing; see docs/making-a-game.md, 'References between objects'" \
    "the reference to no object"
if grep -q "OnClick_ShowLamp" game.log; then
    echo "a warning of a reference to an object of another map:"; cat game.log; exit 1
fi
expect_warnings game.log 1 "one warning"
# Rows without the workbook around them, as a texts file is easily written by hand.
cat >"$work/src/text.xml" <<'XML'
<Table>
  <Row><Cell><Data>DOOR</Data></Cell><Cell><Data>A door</Data></Cell></Row>
</Table>
XML
if "$tool" src game 2>"$work/texts.log"; then
    echo "the pack tool packed a texts file the game refuses"; cat texts.log; exit 1
fi
test ! -e game.zul || { echo "a pack was left behind"; exit 1; }
grep -q "error: .*src/text.xml: it is not a readable text workbook, so the game has none of its texts; a texts file is a <Workbook> .*; see docs/making-a-game.md, 'The texts file'" texts.log ||
    { echo "no refusal of the texts file:"; cat texts.log; exit 1; }
# A pack written into folders that do not exist yet: they are made.
rm "$work/src/text.xml"
"$tool" src "out/packs/Game" 2>"$work/folder.log" || { echo "no pack into a new folder:"; cat folder.log; exit 1; }
test -s out/packs/Game.zul || { echo "no pack in the new folder"; cat folder.log; exit 1; }
