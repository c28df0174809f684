#!/usr/bin/env bash
# The pack tool tells, from the files of the whole game, of a condition that asks an element for a state it
# never reaches: the element starts in "Default" (its map writes no "m_CurState") and no set-state action of
# any map sets the state asked for. The door
# of the room asks "Shut" (warned of, naming the file, the condition, the element, the state and the guide's
# section) and "Open", which a set-state action of the other map sets (no word); once the door starts "Shut"
# there is no warning at all.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
mkdir -p "$work/src/maps"
cat >"$work/src/maps/room.zullmap" <<'XML'
<HIERARCHY>
  <OBJECT NAME="Room" CLASSNAME="CHierarchyRoot" GUID="7210:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Door" CLASSNAME="CActiveElement" GUID="7210:1:1:0:0:0:0:0:0:0:2">
      <OBJECT NAME="States" CLASSNAME="CHierarchyObject" GUID="7210:1:1:0:0:0:0:0:0:0:3">
        <OBJECT NAME="Shut" CLASSNAME="CActiveElementState" GUID="7210:1:1:0:0:0:0:0:0:0:4">
          <SCHEMA><PROPERTY NAME="State Name">Shut</PROPERTY></SCHEMA>
        </OBJECT>
        <OBJECT NAME="Open" CLASSNAME="CActiveElementState" GUID="7210:1:1:0:0:0:0:0:0:0:5">
          <SCHEMA><PROPERTY NAME="State Name">Open</PROPERTY></SCHEMA>
        </OBJECT>
      </OBJECT>
      <OBJECT NAME="OnUse_Knock" CLASSNAME="CShowAction" GUID="7210:1:1:0:0:0:0:0:0:0:6">
        <OBJECT NAME="Conditions_StillShut" CLASSNAME="CIsAEInStateCondition" GUID="7210:1:1:0:0:0:0:0:0:0:7">
          <SCHEMA>
            <PROPERTY NAME="Active Element">7210:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="State name">Shut</PROPERTY>
          </SCHEMA>
        </OBJECT>
      </OBJECT>
      <OBJECT NAME="OnUse_GoIn" CLASSNAME="CShowAction" GUID="7210:1:1:0:0:0:0:0:0:0:8">
        <OBJECT NAME="Conditions_Opened" CLASSNAME="CIsAEInStateCondition" GUID="7210:1:1:0:0:0:0:0:0:0:9">
          <SCHEMA>
            <PROPERTY NAME="Active Element">7210:1:1:0:0:0:0:0:0:0:2</PROPERTY>
            <PROPERTY NAME="State name">Open</PROPERTY>
          </SCHEMA>
        </OBJECT>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
cat >"$work/src/maps/hall.zullmap" <<'XML'
<HIERARCHY>
  <OBJECT NAME="Hall" CLASSNAME="CHierarchyRoot" GUID="7211:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Lever" CLASSNAME="CActiveElement" GUID="7211:1:1:0:0:0:0:0:0:0:2">
      <OBJECT NAME="OnUse_OpenTheDoor" CLASSNAME="CSetStateAction" GUID="7211:1:1:0:0:0:0:0:0:0:3">
        <SCHEMA>
          <PROPERTY NAME="Target">7210:1:1:0:0:0:0:0:0:0:2</PROPERTY>
          <PROPERTY NAME="State">Open</PROPERTY>
        </SCHEMA>
      </OBJECT>
    </OBJECT>
  </OBJECT>
</HIERARCHY>
XML
cd "$work"
"$tool" src game 2>"$work/game.log"
expect_warning game.log "warning: .*/src/maps/room.zullmap: object 'Conditions_StillShut' (CIsAEInStateCondition), field \"State name\": it asks whether 'Door' (CActiveElement) is in the state \"Shut\", but the element starts in the state \"Default\" (its map writes no other \"m_CurState\") and no CSetStateAction of the game's maps sets it to \"Shut\", so the condition never holds; write the state the element starts in as its \"m_CurState\"; see docs/making-a-game.md, 'Traps the engine does not warn of'" \
    "the state the door never reaches"
expect_warnings game.log 1 "one warning"
sed -i 's|CLASSNAME="CActiveElement" GUID="7210:1:1:0:0:0:0:0:0:0:2">|&<SCHEMA><PROPERTY NAME="m_CurState">Shut</PROPERTY></SCHEMA>|' \
    src/maps/room.zullmap
"$tool" src game 2>"$work/shut.log"
expect_no_warning shut.log "with the door starting shut"
