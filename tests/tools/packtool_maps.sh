#!/usr/bin/env bash
# The pack tool packs a source folder given relative to the working folder as it packs the same folder
# given absolute, and tells of the parts of a map its conversion does not read: an element an OBJECT does
# not hold (TRIGGERS beside SCHEMA), an element its SCHEMA does not hold, a condition that no list of its
# action holds and an object whose GUID another one has, each in one warning that names the file, the
# object and the element.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
mkdir -p "$work/src/maps"
cat >"$work/src/maps/room.zullmap" <<'XML'
<HIERARCHY>
  <OBJECT NAME="Room" CLASSNAME="CHierarchyRoot" GUID="7100:1:1:0:0:0:0:0:0:0:1">
    <OBJECT NAME="Scene" CLASSNAME="CScene2D" GUID="7100:1:1:0:0:0:0:0:0:0:2">
      <SCHEMA/>
      <TRIGGERS/>
      <OBJECT NAME="Logos" CLASSNAME="CSplashScreen" GUID="7100:1:1:0:0:0:0:0:0:0:6">
        <SCHEMA><FIELD NAME="Time">1</FIELD></SCHEMA>
        <OBJECT NAME="OnEnd_Door" CLASSNAME="CSwitchAction" GUID="7100:1:1:0:0:0:0:0:0:0:3">
          <OBJECT NAME="IfState" CLASSNAME="CFirstRunCondition" GUID="7100:1:1:0:0:0:0:0:0:0:4"/>
          <OBJECT NAME="Conditions_First" CLASSNAME="CFirstRunCondition" GUID="7100:1:1:0:0:0:0:0:0:0:5"/>
        </OBJECT>
      </OBJECT>
    </OBJECT>
    <OBJECT NAME="Copy" CLASSNAME="CHierarchyObject" GUID="7100:1:1:0:0:0:0:0:0:0:2"/>
  </OBJECT>
</HIERARCHY>
XML
printf 'text' >"$work/src/notes.xml"

cd "$work"
"$tool" src relative 2>"$work/relative.log"
"$tool" "$work/src" "$work/absolute" 2>"$work/absolute.log"
test -s relative.zul
test "$(stat -c %s relative.zul)" = "$(stat -c %s absolute.zul)"
for log in relative.log absolute.log; do
    expect_warning "$log" "warning: .*room.zullmap: object 'Scene' ([A-Za-z0-9]*): the element <TRIGGERS> is not read" \
        "TRIGGERS beside SCHEMA in $log"
    expect_warning "$log" "warning: .*room.zullmap: object 'IfState' (CFirstRunCondition) belongs to no list of 'OnEnd_Door'" \
        "the stray condition in $log"
    expect_warning "$log" "warning: .*room.zullmap: object 'Logos' ([A-Za-z0-9]*): the element <FIELD> of its SCHEMA is not read" \
        "FIELD inside SCHEMA in $log"
    expect_warning "$log" "warning: .*room.zullmap: object 'Copy' (CHierarchyObject): its GUID \"7100:1:1:0:0:0:0:0:0:0:2\" is another object's" \
        "the repeated GUID in $log"
    if grep -q "Conditions_First" "$log"; then
        echo "a warning of a condition its list holds:"; cat "$log"; exit 1
    fi
    expect_warnings "$log" 4 "one warning each"
done
# A folder that does not exist is named in the refusal.
if "$tool" missing out 2>"$work/missing.log"; then
    echo "the pack tool packed a folder that does not exist"; exit 1
fi
grep -q "missing" "$work/missing.log"
