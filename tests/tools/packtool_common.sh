# Sourced by the pack tool's tests, after "set -euo pipefail": the pack tool (the script's first argument,
# made absolute, as a test may change into its folder), a folder of its own that is removed when the test
# ends, and the checks of a log of the pack tool's warnings that print the log and end the test when they
# fail.
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect_warning LOG PATTERN WHAT: LOG holds a line that matches the grep pattern PATTERN; else "no warning
# of WHAT".
expect_warning() {
    grep -q "$2" "$1" || { echo "no warning of $3:"; cat "$1"; exit 1; }
}

# expect_warnings LOG COUNT WHAT: LOG holds COUNT warnings; else "not WHAT" ("one warning", ...).
expect_warnings() {
    test "$(grep -c warning "$1")" = "$2" || { echo "not $3:"; cat "$1"; exit 1; }
}

# expect_no_warning LOG WHEN: LOG holds no warning; else "a warning WHEN".
expect_no_warning() {
    if grep -q warning "$1"; then
        echo "a warning $2:"; cat "$1"; exit 1
    fi
}

# expect_text LOG TEXT: LOG holds TEXT as it is written; else "no warning "TEXT"".
expect_text() {
    grep -qF "$2" "$1" || { echo "no warning \"$2\":"; cat "$1"; exit 1; }
}

# expect_no_game_warns SOURCE_ROOT PATTERN WHAT: the demo and every game folder of the tests pack with no
# warning that matches the grep pattern PATTERN; else the game and its warnings of WHAT.
expect_no_game_warns() {
    local game
    for game in "$1/demo/Game" $(find "$1/tests" -name '*.zullproject' -printf '%h\n' | sort -u); do
        "$tool" "$game" "$work/game" 2>"$work/game.log" || true
        if grep -q "$2" "$work/game.log"; then
            echo "$game packs with $3 warned of:"; grep "$2" "$work/game.log"; exit 1
        fi
    done
}
