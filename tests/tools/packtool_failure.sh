#!/usr/bin/env bash
# The pack tool on a folder it cannot pack completely (a file whose name holds a backslash cannot be opened
# again by its stored path) fails and leaves no pack: neither a partial one nor the one of an earlier run.
set -euo pipefail
. "$(dirname "$0")/packtool_common.sh"
mkdir -p "$work/src"
printf 'first' > "$work/src/a.xml"
"$tool" "$work/src" "$work/out"
test -s "$work/out.zul"
printf 'second' > "$work/src/b\\c.xml"
if "$tool" "$work/src" "$work/out" 2>/dev/null; then
    echo "the pack tool reported success on a file it cannot read"; exit 1
fi
if ls "$work" | grep -q '^out'; then
    echo "a pack was left behind:"; ls -l "$work"; exit 1
fi
