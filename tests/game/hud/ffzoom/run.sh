#!/bin/bash
# run.sh GAME PACKTOOL [xml|bin] [hide: 1|0] [seconds]
# Plays the small zoom project beside this script with the real game, headless (SDL's offscreen driver), in a
# fresh temporary run folder with its own HOME and XDG folders. The location's "OnEnter" starts a
# CFastForwardAction; the lever inside the zoom quits the game, so a run that opens the zoom and pulls the
# lever ends the process by itself. The zoom scene's "HideAllOnLeave" is 1 in the files and 0 when given 0;
# "bin" plays the maps packed by the pack tool. Exits 0 when the game quit by itself in time, 1 otherwise.
set -u
GAME=$1; PACKTOOL=$2; FORM=${3:-xml}; HIDE=${4:-1}; SECS=${5:-20}
HERE=$(cd "$(dirname "$0")" && pwd)
BASE=$(mktemp -d)
trap 'rm -rf "$BASE"' EXIT
RUN=$BASE/run_${FORM}_hide$HIDE
# shellcheck source=../../../../scripts/lib/small-project.sh
. "$HERE/../../../../scripts/lib/small-project.sh"
prepare_run_folder "$RUN" "$GAME" "$HERE"
sed -i "s|<PROPERTY NAME=\"HideAllOnLeave\">1</PROPERTY>|<PROPERTY NAME=\"HideAllOnLeave\">$HIDE</PROPERTY>|" \
    "$RUN/src/Game/maps/hud.zullmap"
lay_out_project "$RUN" "$HERE" "$FORM" "$PACKTOOL" || exit 1
cd "$RUN"
START=$(date +%s%N)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TOVIK_LOG=1 HOME=$RUN/x/home XDG_CONFIG_HOME=$RUN/x/config \
  XDG_DATA_HOME=$RUN/x/data XDG_RUNTIME_DIR=$RUN/x/runtime timeout "$SECS" ./tovik > game.log 2>&1
RC=$?
END=$(date +%s%N)
echo "form=$FORM HideAllOnLeave=$HIDE exit=$RC after $(( (END - START) / 1000000 )) ms"
if [ $RC -ne 0 ]; then
  echo "the game did not quit by itself (124: still running at the timeout); its log:"; tail -n 40 game.log
  exit 1
fi
