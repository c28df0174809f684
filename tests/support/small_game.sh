# Sourced by the scripts that play a small project with the real game, headless: they lay out a fresh run
# folder with its own HOME and XDG folders, in the loose ("xml") or the packed ("bin") form, and play it.
# A project lies beside its script: Game/ (its root folder), Game_en/, game.json and tovik.zull.xml (with
# "NoPacks" 1, which the packed form leaves out).

# small_game_folder RUN GAME HERE: the run folder RUN with a copy of the game GAME, the project's game.json
# and a writable copy of its root folder in RUN/src/Game, which the caller may change before it is laid out.
small_game_folder() {
  local run=$1 game=$2 here=$3
  mkdir -p "$run/x/home" "$run/x/config" "$run/x/data" "$run/x/runtime"; chmod 700 "$run/x/runtime"
  cp "$game" "$run/tovik"; cp "$here/game.json" "$run/"
  mkdir -p "$run/src"; cp -r "$here/Game" "$run/src/Game"; chmod -R u+w "$run/src"
}

# small_game_form RUN HERE FORM PACKTOOL: the configuration and the folders the game reads, loose or packed
# by the pack tool; fails, printing the pack tool's messages, when the pack tool does.
small_game_form() {
  local run=$1 here=$2 form=$3 packtool=$4
  if [ "$form" = xml ]; then
    cp "$here/tovik.zull.xml" "$run/tovik.zull"; ln -s src/Game "$run/Game"; ln -s "$here/Game_en" "$run/Game_en"
    return 0
  fi
  sed '/NoPacks/d' "$here/tovik.zull.xml" > "$run/tovik.zull"
  if ! { "$packtool" "$run/src/Game" "$run/Game" && "$packtool" "$here/Game_en" "$run/Game_en"; } \
       > "$run/pack.log" 2>&1; then
    cat "$run/pack.log"; echo "form=$form: the pack tool failed"; return 1
  fi
}

# small_game_play RUN SECONDS: plays the game in RUN (SDL's offscreen video and dummy audio, TOVIK_LOG=1)
# for at most SECONDS, its messages in RUN/game.log; returns the game's exit status (124: still running).
small_game_play() {
  local run=$1 secs=$2
  (cd "$run" &&
   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$run/x/home XDG_CONFIG_HOME=$run/x/config \
     XDG_DATA_HOME=$run/x/data XDG_RUNTIME_DIR=$run/x/runtime timeout "$secs" ./tovik > game.log 2>&1)
}
