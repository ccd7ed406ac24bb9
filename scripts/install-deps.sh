# Sourced by run.sh and test.sh: installs the Debian packages that are missing.
# Usage: install_deps PACKAGE...

install_deps() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "${missing[@]}" >/dev/null
}

# What building and running the window needs, with Qt 5 and with Qt 6;
# qttranslations5-l10n and qt6-translations-l10n hold the toolkit's own Chinese
# texts (message box buttons, file dialogs). Qt 6's Charts cannot be found by
# CMake without libqt6opengl6-dev, which qt6-charts-dev does not bring in.
BUILD_PACKAGES=(g++ make cmake pkg-config qtbase5-dev libqt5charts5-dev libicu-dev
    libxlsxwriter-dev fonts-wqy-microhei qttranslations5-l10n
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n)

# What the end-to-end tests add: an X server of its own, a window manager that
# sends the close request, the tools that press keys and ask it to close,
# xclip, which reads back what the end-to-end run copies from a display, and
# xrdb, which sets the desktop's text scale (Xft.dpi) of a high-resolution
# screen; unzip, which opens the year summary's xlsx workbooks in the tests;
# and poppler-utils, which reads the pay slip's PDF back in its test;
# appstream (appstreamcli), which checks the metainfo, and groff-base and
# man-db, which format and show the manual page of salary-record; and the
# GTK platform themes, whose save dialog the two-window run drives.
TEST_PACKAGES=(xvfb openbox xdotool wmctrl xclip x11-xserver-utils unzip poppler-utils appstream
    groff-base man-db qt6-gtk-platformtheme qt5-gtk-platformtheme)

# What the fuzz targets add: clang, and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
