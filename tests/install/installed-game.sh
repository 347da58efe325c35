#!/usr/bin/env bash
# Installs the game into a fresh prefix and starts it there, from another folder and under an X server of its own:
# the installed game must find its assets and draw its title, and its desktop entry must be valid.
# Usage: installed-game.sh BUILD_FOLDER
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
server=
game=
# How the stopped game and server end is not what this checks (a sanitizer build reports at any exit).
cleanup() {
    if [[ -n "$game" ]]; then kill "$game" 2>/dev/null; wait "$game" 2>/dev/null || true; fi
    if [[ -n "$server" ]]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

for path in bin/harrowdell lib/harrowdell/harrowdell lib/harrowdell/harrowdell-webview lib/harrowdell/assets/icon.png \
    lib/harrowdell/assets/atlases lib/harrowdell/assets/layouts lib/harrowdell/assets/data/texts_ru.xml \
    lib/harrowdell/assets/sound lib/harrowdell/assets/art/kit share/applications/harrowdell.desktop \
    share/icons/hicolor/256x256/apps/harrowdell.png; do
    [[ -e "$prefix/$path" ]] || fail "the install has no $path"
done
# Nothing may lead back into the build or the sources, which a player does not have.
links=$(find "$prefix" -type l ! -path "$prefix/bin/harrowdell")
[[ -z "$links" ]] || fail "links in the install: $links"
[[ "$(readlink "$prefix/bin/harrowdell")" == ../lib/harrowdell/harrowdell ]] || fail "bin/harrowdell is no relative link"
if grep -rqF "$build" "$prefix/share" "$prefix/lib/harrowdell/assets"; then
    fail "the install's files name the build folder"
fi
entry=$prefix/share/applications/harrowdell.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qxF "Exec=$prefix/bin/harrowdell" "$entry" || fail "the desktop entry does not start the installed game: $(grep ^Exec "$entry")"
grep -qx "Icon=harrowdell" "$entry" || fail "the desktop entry names another icon"

# A screen of the game's size whose picture Xvfb keeps in a file.
mkdir "$work/screen" "$work/elsewhere" "$work/home"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 720x1280x24 -fbdir "$work/screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 300); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# Started through its link, from a folder that holds nothing of the game, with a home of its own.
(cd "$work/elsewhere" && exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" DISPLAY=":$(head -1 "$work/display")" \
    SDL_AUDIODRIVER=dummy "$prefix/bin/harrowdell" >"$work/game.log" 2>&1) &
game=$!
log=$work/home/.local/share/harrowdell/log.txt
for _ in $(seq 1200); do
    grep -qs "switchScreen: MENU_SCREEN" "$log" && break
    kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the installed game stopped"; }
    sleep 0.1
done
grep -qs "switchScreen: MENU_SCREEN" "$log" || { cat "$work/game.log"; fail "the title never came up"; }
# The title's first frames fade in; a slow machine may take a while to draw them.
for _ in $(seq 60); do
    python3 "$here/title-shown.py" "$work/screen/Xvfb_screen0" >"$work/screen.txt" && break
    sleep 0.5
done
cat "$work/screen.txt"
python3 "$here/title-shown.py" "$work/screen/Xvfb_screen0" >/dev/null || fail "the screen does not show the title"
kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the installed game stopped on its title"; }
