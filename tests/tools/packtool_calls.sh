#!/usr/bin/env bash
# The pack tool tells of a call by name that calls nothing: a CCallFunctionAction whose object's class
# publishes no function of its "Function". The cart's "Hyde" of itself and its "Shwo" of the hall's door,
# an object of another map, are named (file, action, field, the object with its class, the nearest name its
# class publishes, and the guide's section); its "Hide" and the door's "Show" are not. The demo, the guide's
# game and every game folder of the tests pack with no such warning.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
source_root=$(realpath "$2")
cd "$work"

calls_nothing="so the call does nothing"
expect_no_game_warns "$source_root" "$calls_nothing" "a call"

mkdir -p src/maps
cat >src/maps/yard.zullmap <<'XML'
<HIERARCHY>
  <OBJECT NAME="Yard" CLASSNAME="CHierarchyRoot" GUID="7230:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Cart" CLASSNAME="CActiveElement" GUID="7230:1:1:0:0:0:0:0:0:0:2">
      <OBJECT NAME="OnUse" CLASSNAME="CHierarchyObject" GUID="7230:1:1:0:0:0:0:0:0:0:3">
        <OBJECT NAME="PushAside" CLASSNAME="CCallFunctionAction" GUID="7230:1:1:0:0:0:0:0:0:0:4">
          <SCHEMA>
            <PROPERTY NAME="Object">7230:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="Function">Hyde</PROPERTY>
          </SCHEMA>
        </OBJECT>
        <OBJECT NAME="PushAsideRight" CLASSNAME="CCallFunctionAction" GUID="7230:1:1:0:0:0:0:0:0:0:5">
          <SCHEMA>
            <PROPERTY NAME="Object">7230:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="Function">Hide</PROPERTY>
          </SCHEMA>
        </OBJECT>
        <OBJECT NAME="OpenTheDoor" CLASSNAME="CCallFunctionAction" GUID="7230:1:1:0:0:0:0:0:0:0:6">
          <SCHEMA>
            <PROPERTY NAME="Object">7231:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="Function">Shwo</PROPERTY>
          </SCHEMA>
        </OBJECT>
        <OBJECT NAME="OpenTheDoorRight" CLASSNAME="CCallFunctionAction" GUID="7230:1:1:0:0:0:0:0:0:0:7">
          <SCHEMA>
            <PROPERTY NAME="Object">7231:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="Function">Show</PROPERTY>
          </SCHEMA>
        </OBJECT>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
cat >src/maps/hall.zullmap <<'XML'
<HIERARCHY>
  <OBJECT NAME="Hall" CLASSNAME="CHierarchyRoot" GUID="7231:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Door" CLASSNAME="CLocationSwitcher" GUID="7231:1:1:0:0:0:0:0:0:0:2">
      <SCHEMA><PROPERTY NAME="Visible">0</PROPERTY></SCHEMA>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
"$tool" src pack 2>"$work/calls.log"
expect_text calls.log "src/maps/yard.zullmap: object 'PushAside' (CCallFunctionAction), field \"Function\": 'Cart' (CActiveElement) publishes no function \"Hyde\", $calls_nothing; the nearest it publishes is \"Hide\"; see docs/making-a-game.md, 'Calling a function of an object'"
expect_text calls.log "src/maps/yard.zullmap: object 'OpenTheDoor' (CCallFunctionAction), field \"Function\": 'Door' (CLocationSwitcher) publishes no function \"Shwo\", $calls_nothing; the nearest it publishes is \"Show\""
expect_warnings calls.log 2 "two warnings, the misspelt calls"
