#!/usr/bin/env bash
# The installed launcher: installs the build into a scratch prefix and starts
# salary-calc-launcher from elsewhere, as a desktop menu would, then checks the
# working directory that the running salary-calc got and the image/ link there;
# and that the menu entry, the metainfo, the manual page and the completion
# are installed where the desktop looks for them.
# The window runs offscreen and is stopped once it is checked.
#
# Usage: launcher.sh CMAKE BUILD_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 CMAKE BUILD_DIR" >&2
    exit 2
fi
cmake=$1
build=$2

scratch=$(mktemp -d)
running=
cleanup() {
    [ -z "$running" ] || kill "$running" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "launcher: FAILED: $*" >&2
    exit 1
}

prefix="$scratch/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
icons="$prefix/share/salary-calc/image"
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# start HOME XDG_DATA_HOME: the launcher, the way the menu entry runs it
start() {
    if [ -n "$2" ]; then
        HOME=$1 XDG_DATA_HOME=$2 "$prefix/bin/salary-calc-launcher" >/dev/null 2>&1 &
    else
        (unset XDG_DATA_HOME && HOME=$1 exec "$prefix/bin/salary-calc-launcher") >/dev/null 2>&1 &
    fi
    running=$!
}

stop() {
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
    running=
}

# expect_started_in DIR: the launcher has become salary-calc (the same process),
# working in DIR, where the window has made data/.
expect_started_in() {
    local dir=$1 tries
    for ((tries = 0; tries < 200; ++tries)); do
        if [ "$(readlink "/proc/$running/exe" 2>/dev/null)" = "$prefix/bin/salary-calc" ] &&
            [ -d "$dir/data" ]; then
            [ "$(readlink "/proc/$running/cwd")" = "$dir" ] ||
                fail "salary-calc works in $(readlink "/proc/$running/cwd"), expected $dir"
            return 0
        fi
        kill -0 "$running" 2>/dev/null || fail "the launcher ended instead of starting salary-calc in $dir"
        sleep 0.1
    done
    fail "salary-calc did not start in $dir"
}

expect_icons_linked() { # DIR
    [ -L "$1/image" ] || fail "$1/image is no link to the installed icons"
    [ "$(readlink -f "$1/image")" = "$(readlink -f "$icons")" ] ||
        fail "$1/image points at $(readlink "$1/image"), expected $icons"
    [ -f "$1/image/planner.png" ] || fail "the window's icon is not reachable as $1/image/planner.png"
}

echo "launcher: without XDG_DATA_HOME, a fresh home gets ~/.local/share/salary-calc"
home="$scratch/a home with spaces"
mkdir -p "$home"
start "$home" ""
expect_started_in "$home/.local/share/salary-calc"
stop
expect_icons_linked "$home/.local/share/salary-calc"

echo "launcher: XDG_DATA_HOME is used when it is an absolute path"
start "$home" "$scratch/xdg"
expect_started_in "$scratch/xdg/salary-calc"
stop
expect_icons_linked "$scratch/xdg/salary-calc"

echo "launcher: a relative XDG_DATA_HOME is ignored"
start "$home" "relative/data"
expect_started_in "$home/.local/share/salary-calc"
stop
[ ! -e "$scratch/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME made a folder where the launcher was started"

echo "launcher: a link left by an earlier installation is renewed, records stay"
dir="$home/.local/share/salary-calc"
echo record >"$dir/data/kept.gbd"
echo "$dir/data/kept.gbd" >"$dir/config.txt"
mkdir "$scratch/earlier-icons"
ln -sfn "$scratch/earlier-icons" "$dir/image"
start "$home" ""
expect_started_in "$dir"
stop
expect_icons_linked "$dir"
[ "$(cat "$dir/data/kept.gbd")" = record ] || fail "a record file in data/ was changed"

echo "launcher: an image folder of the user's own is left alone"
rm "$dir/image"
mkdir "$dir/image"
echo mine >"$dir/image/planner.png"
start "$home" ""
expect_started_in "$dir"
stop
[ ! -L "$dir/image" ] && [ "$(cat "$dir/image/planner.png")" = mine ] ||
    fail "the user's own image folder was replaced"

echo "launcher: the menu entry runs the launcher and names the installed icon"
entry="$prefix/share/applications/salary-calc.desktop"
[ -f "$entry" ] || fail "no menu entry at $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$prefix/bin/$exec_line" ] || fail "the menu entry runs '$exec_line', which is not installed in bin/"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/32x32/apps/$icon.png" ] ||
    fail "the menu entry's icon '$icon' is not in the hicolor theme"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the menu entry is not a valid desktop entry"
fi

echo "launcher: the metainfo, manual page and completion are installed where the desktop looks"
metainfo="$prefix/share/metainfo/invalid.salary_calc.salary_calc.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
appstreamcli validate-tree --no-net "$prefix" >/dev/null ||
    fail "appstreamcli validate-tree finds fault with the installed metainfo or menu entry"
manual="$prefix/share/man/man1/salary-record.1.gz"
[ -f "$manual" ] || fail "no manual page at $manual"
LC_ALL=C.UTF-8 MANPATH="$prefix/share/man" man salary-record 2>/dev/null | grep -q '^NAME' ||
    fail "man salary-record does not show the installed page"
completion="$prefix/share/bash-completion/completions/salary-record"
[ -f "$completion" ] || fail "no bash completion at $completion"
bash -c 'source "$1" && complete -p salary-record' completion "$completion" >/dev/null ||
    fail "the installed completion does not complete salary-record"

echo "launcher: passed"
