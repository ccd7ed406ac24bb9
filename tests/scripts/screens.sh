#!/usr/bin/env bash
# The window on high-resolution screens, in a real X server of its own (Xvfb,
# with openbox for the title bar and the close request):
#
#   1. tst_appearance, whose cases fail when a text of the window is cut or a
#      window or button is off the screen, runs where the desktop scales text
#      by Xft.dpi 144 and 192 (as a high-resolution screen sets it) and where
#      QT_SCALE_FACTOR is 1.5 and 2; then, with a 40-pixel panel, on
#      1920×1080 at 150 % (Xft.dpi 144 and QT_SCALE_FACTOR 1.5), 1366×768 at
#      100 % and 1280×1024 at 150 %. Each run first checks that the window
#      really is drawn at that scale, on that screen.
#   2. At Xft.dpi 192, a whole month is typed with the keyboard alone: the
#      year, month and base salary, then every day's hours, Tab after Tab,
#      from the first day to the last, and saved through the save dialog. The
#      record file must hold exactly the typed hours and price to the month's
#      total.
#
# Usage: screens.sh SALARY_CALC SALARY_RECORD IMAGE_DIR TST_APPEARANCE
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 SALARY_CALC SALARY_RECORD IMAGE_DIR TST_APPEARANCE" >&2
    exit 2
fi
calc=$(realpath "$1")
record=$(realpath "$2")
images=$(realpath "$3")
appearance=$(realpath "$4")

name=screens
extra_tools=(xrdb)
. "$(dirname "$0")/xserver.sh"

# A desktop panel of 40 pixels along the bottom: openbox keeps windows off
# it, and tells the program the available area that is left.
cat >"$scratch/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML

# Room for the window at twice its size.
start_screen 2048x1600 "$scratch/openbox.xml"

set_dpi() { echo "Xft.dpi: $1" | xrdb -merge; }

run_appearance() { # DESCRIPTION EXPECTED_RATIO [VAR=VALUE...]
    local what=$1 ratio=$2
    shift 2
    step "every text whole: $what"
    (cd "$scratch" && env EXPECTED_DEVICE_PIXEL_RATIO="$ratio" "$@" "$appearance" \
        >"$scratch/appearance.log" 2>&1) || {
        grep -E "FAIL|Loc:" "$scratch/appearance.log" >&2 || tail -n 20 "$scratch/appearance.log" >&2
        fail "a text of the window is cut: $what"
    }
}
set_dpi 144
run_appearance "Xft.dpi 144" 1.5
set_dpi 192
run_appearance "Xft.dpi 192" 2
set_dpi 96
run_appearance "QT_SCALE_FACTOR 1.5" 1.5 QT_SCALE_FACTOR=1.5
run_appearance "QT_SCALE_FACTOR 2" 2 QT_SCALE_FACTOR=2

# Screens with less room than the window at its scale, each with the panel:
# the window and the year summary must open inside what is left, every button
# reachable, the form scrolling where it cannot fit.
start_screen 1920x1080 "$scratch/openbox.xml"
set_dpi 144
run_appearance "1920x1080 at Xft.dpi 144" 1.5 EXPECTED_SCREEN=1920x1080
set_dpi 96
run_appearance "1920x1080 at QT_SCALE_FACTOR 1.5" 1.5 QT_SCALE_FACTOR=1.5 EXPECTED_SCREEN=1920x1080
start_screen 1366x768 "$scratch/openbox.xml"
set_dpi 96
run_appearance "1366x768" 1 EXPECTED_SCREEN=1366x768
start_screen 1280x1024 "$scratch/openbox.xml"
set_dpi 144
run_appearance "1280x1024 at Xft.dpi 144" 1.5 EXPECTED_SCREEN=1280x1024
set_dpi 96
run_appearance "1280x1024 at QT_SCALE_FACTOR 1.5" 1.5 QT_SCALE_FACTOR=1.5 EXPECTED_SCREEN=1280x1024

start_screen 2048x1600 "$scratch/openbox.xml"

step "a month typed with the keyboard alone, at Xft.dpi 192"
set_dpi 192
work="$scratch/work"
mkdir -p "$work"
cp -r "$images" "$work/image"
work=$(cd "$work" && pwd -P)
saved="$work/data/february.gbd"
(cd "$work" && exec "$calc") >"$scratch/calc.log" 2>&1 &
calc_pid=$!
echo "$calc_pid" >"$scratch/calc.pid" # stopped at exit, should the test fail
window_titled() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
wait_for "the window titled 工资计算" has_window 工资计算
main=$(window_titled 工资计算)
wait_for "the window to be active" is_active "$main"

type_over() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}
tabs() { # COUNT
    local i
    for ((i = 0; i < $1; ++i)); do xdotool key Tab; done
}
# February 2024: 29 days, the 1st a Thursday.
type_over 2024 # the year field holds the focus at start
xdotool key Tab
type_over 2
tabs 3 # past the load and save buttons
type_over 4500
# The rest of the tab chain up to the grid: 加班基数, four bonuses, three
# deductions and the calculate button, then the grid's day 1 (the displays
# are not in the chain).
tabs 10
pattern=(2 0 1.5 8 3)
hours=()
for ((day = 1; day <= 29; ++day)); do
    value=${pattern[day % 5]}
    xdotool type --delay 20 "$value"
    xdotool key Tab
    hours+=("$(printf '%.1f' "$value")")
done
# Tab on the last day goes on to the year field; the save button is three on.
tabs 3
xdotool key space
wait_for "the save dialog" has_window 保存文件
dialog=$(window_titled 保存文件)
wait_for "the save dialog to be active" is_active "$dialog"
type_over february
xdotool key Return
saved_file_exists() { [ -f "$saved" ]; }
wait_for "$saved to be written" saved_file_exists

join() { # ITEM... -> the items separated by ", "
    local first=$1
    shift
    printf '%s' "$first" "${@/#/, }"
}
got=$("$record" decode "$saved") || fail "salary-record cannot decode $saved"
expected_hours="'workingHoursList': [$(join "${hours[@]}")]"
[[ "$got" == "{'spinBox': [2024, 2, 4500, 0, 0, 0, 0, 0.0, 0.0, 0.0], $expected_hours,"* ]] ||
    fail "the record file holds $got; expected the typed February with $expected_hours"
# February 2024 as the law's calendar marks a new month: the Spring
# Festival's statutory days (10 to 12) at 3 times, its other days off (13 to
# 16) as rest days, and the Sundays worked in their place (4 and 18) as
# working days.
priced=$("$record" pay "$saved")
grep -qx "hours: 54.0 27.5 3.5" <<<"$priced" || fail "salary-record pay gives: $priced"
grep -qx "total: 8289.00" <<<"$priced" || fail "salary-record pay gives: $priced"

wmctrl -i -c "$main"
ended() { ! kill -0 "$calc_pid" 2>/dev/null; }
wait_for "the program to end without asking" ended
status=0
wait "$calc_pid" || status=$?
calc_pid=
[ "$status" = 0 ] || fail "the program ended with status $status"
step "passed"
