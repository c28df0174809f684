#!/usr/bin/env bash
# The pack tool warns, as the game does when the map loads, of a cutscene step whose movie panel is hidden (the
# cutscene plays the movie without showing it) and of a place wider than the screen written with "Allow
# deformation" 1 (squeezed into the window, with no room to pan); the same map written right packs without a
# word.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
write_map() { # $1: the film's "Visible", $2: the scene's "Allow deformation"
    mkdir -p "$work/src/maps"
    cat >"$work/src/maps/harbour.zullmap" <<XML
<HIERARCHY>
  <OBJECT NAME="Root" CLASSNAME="CHierarchyRoot" GUID="7300:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="HarbourScene" CLASSNAME="CScene2D" GUID="7300:1:1:0:0:0:0:0:0:0:2">
      <SCHEMA>
        <PROPERTY NAME="Bottom right">2048:768</PROPERTY>
        <PROPERTY NAME="Allow deformation">$2</PROPERTY>
      </SCHEMA>
      <OBJECT NAME="Intro" CLASSNAME="CCutsceneInvoker" GUID="7300:1:1:0:0:0:0:0:0:0:10">
        <SCHEMA><PROPERTY NAME="Visible">0</PROPERTY></SCHEMA>
        <OBJECT NAME="Scenarios" CLASSNAME="CHierarchyObject" GUID="7300:1:1:0:0:0:0:0:0:0:11">
          <OBJECT NAME="FilmStep" CLASSNAME="CInvokeCutsceneAction" GUID="7300:1:1:0:0:0:0:0:0:0:12">
            <SCHEMA><PROPERTY NAME="Movie">7300:1:1:0:0:0:0:0:0:0:20</PROPERTY></SCHEMA>
          </OBJECT>
        </OBJECT>
        <OBJECT NAME="Film" CLASSNAME="CPanel" GUID="7300:1:1:0:0:0:0:0:0:0:20">
          <SCHEMA><PROPERTY NAME="Visible">$1</PROPERTY></SCHEMA>
        </OBJECT>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
}
cd "$work"
write_map 0 1
"$tool" src game 2>"$work/wrong.log"
for expected in \
    "harbour.zullmap: object 'FilmStep' (CInvokeCutsceneAction), field \"Movie\": the movie panel 'Film' it plays is hidden" \
    "harbour.zullmap: object 'HarbourScene' (CNonWideScene2D), field \"Allow deformation\": its \"Top left\" and \"Bottom right\" span 2048 x 768"; do
    expect_text wrong.log "$expected"
done
expect_warnings wrong.log 2 "two warnings"
rm -f game.zul
write_map 1 0
"$tool" src game 2>"$work/right.log"
expect_no_warning right.log "of the map written right"
echo "packtool movies and wide places: ok"
