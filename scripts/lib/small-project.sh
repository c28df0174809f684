# Shell helpers of the checks that play a small test project with the real game in a run folder of its own
# (sourced, not run).

# Makes the run folder RUN for the game binary GAME and the project's data folder DATA (its "Game" and
# "Game_en" folders, "game.json" and "tovik.zull.xml"): the player's HOME and XDG folders under "x", the
# game, its variables, and a writable copy of the "Game" folder under "src", for the caller to edit.
prepare_run_folder() {
    local run=$1 game=$2 data=$3
    mkdir -p "$run/x/home" "$run/x/config" "$run/x/data" "$run/x/runtime"
    chmod 700 "$run/x/runtime"
    cp "$game" "$run/tovik"
    cp "$data/game.json" "$run/"
    mkdir -p "$run/src"
    cp -r "$data/Game" "$run/src/Game"
    chmod -R u+w "$run/src"
}

# Lays the project out in RUN in the map form FORM: "xml" plays the loose files of "src/Game" (and DATA's
# "Game_en") with the configuration that reads no pack; "bin" plays the packs PACKTOOL makes of them. False,
# with the pack tool's log shown, when the pack tool fails.
lay_out_project() {
    local run=$1 data=$2 form=$3 packtool=$4
    if [ "$form" = xml ]; then
        cp "$data/tovik.zull.xml" "$run/tovik.zull"
        ln -s src/Game "$run/Game"
        ln -s "$data/Game_en" "$run/Game_en"
        return 0
    fi
    sed '/NoPacks/d' "$data/tovik.zull.xml" > "$run/tovik.zull"
    if ! { "$packtool" "$run/src/Game" "$run/Game" && "$packtool" "$data/Game_en" "$run/Game_en"; } \
        > "$run/pack.log" 2>&1; then
        cat "$run/pack.log"
        echo "form=$form: the pack tool failed"
        return 1
    fi
}
