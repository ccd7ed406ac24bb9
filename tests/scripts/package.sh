#!/usr/bin/env bash
# The Debian package: made with cpack from this build into a scratch folder,
# its contents list holds the programs and every file the desktop looks for,
# and the unpacked tree passes AppStream's check (which also finds the menu
# entry that the metainfo names).
#
# Usage: package.sh CPACK BUILD_DIR
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 CPACK BUILD_DIR" >&2
    exit 2
fi
cpack=$1
build=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package: FAILED: $*" >&2
    exit 1
}

echo "package: cpack -G DEB"
"$cpack" -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
packages=("$scratch"/*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
    fail "cpack made no single .deb: ${packages[*]}"
fi
deb=${packages[0]}

echo "package: the contents of $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in \
    ./usr/bin/salary-calc \
    ./usr/bin/salary-record \
    ./usr/bin/salary-calc-launcher \
    ./usr/share/applications/salary-calc.desktop \
    ./usr/share/icons/hicolor/32x32/apps/salary-calc.png \
    ./usr/share/metainfo/invalid.salary_calc.salary_calc.metainfo.xml \
    ./usr/share/man/man1/salary-record.1.gz \
    ./usr/share/bash-completion/completions/salary-record; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

echo "package: the unpacked tree passes appstreamcli validate-tree"
dpkg-deb -x "$deb" "$scratch/tree"
appstreamcli validate-tree --no-net "$scratch/tree" || fail "AppStream finds fault with the package's files"
gzip -t "$scratch/tree/usr/share/man/man1/salary-record.1.gz" || fail "the manual page is no gzip file"

# The window needs the libraries, translations and (with Qt 6) platform
# plugins of the Qt it was built with, and nothing of the other Qt.
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: Depends: $depends"
case $(readelf -d "$scratch/tree/usr/bin/salary-calc" | grep -Eo 'libQt[56]Widgets' | head -1) in
libQt6Widgets) wanted=(libqt6widgets6 qt6-translations-l10n qt6-qpa-plugins) other='qt5|qttranslations5' ;;
libQt5Widgets) wanted=(libqt5widgets5 qttranslations5-l10n) other='qt6' ;;
*) fail "salary-calc links neither Qt 5's nor Qt 6's widgets" ;;
esac
for package in "${wanted[@]}"; do
    grep -Eq "(^|[ ,])$package([ ,]|$)" <<<"$depends" || fail "the package does not depend on $package"
done
! grep -Eq "$other" <<<"$depends" || fail "the package depends on a package of the other Qt ($other)"

echo "package: passed"
