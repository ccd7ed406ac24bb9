#!/usr/bin/env bash
# Two windows on one month, end to end, in a real X server (Xvfb with
# openbox), with real key presses and clicks (xdotool) and the desktop's own
# save dialog where one is at hand (the GTK platform theme, as a worker on a
# GNOME desktop gets it; Qt's own dialog otherwise, or with
# SALARY_E2E_DIALOG=qt):
#
#   1. Both windows open October 2025 from config.txt (8 hours on the 18th).
#      B types 3 hours on the 21st and keeps them unsaved. A types 2 hours on
#      the 20th and Ctrl+S writes them. B, brought to the front, asks about
#      the change, naming what the file holds now and what B holds;
#      重新载入 shows A's month in B, and B's unsaved month is in
#      data/.trash, where salary-record reads it.
#   2. B types 5 hours on the 23rd; A types 4 hours on the 22nd and saves. B,
#      brought to the front, asks; Escape (取消) keeps B's month on screen,
#      the title marked modified. Ctrl+S in B asks again; Return takes
#      另存为…, whose dialog proposes "2025-10 (2)", never the file it warned
#      about; Return writes B's month there, and data/2025-10.gbd is still
#      A's, byte for byte.
#   3. 另存为… (Ctrl+Shift+S) in B, "2025-11" typed over the name: the program
#      asks, naming November's record in the file; Escape (取消) brings the
#      dialog back, Escape again closes it, and November's file is unchanged.
#
# With SALARY_E2E_SHOTS set to a folder, the screen at each question is kept
# there.
#
# Usage: twowindows-e2e.sh SALARY_CALC SALARY_RECORD IMAGE_DIR
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 SALARY_CALC SALARY_RECORD IMAGE_DIR" >&2
    exit 2
fi
calc=$(realpath "$1")
record=$(realpath "$2")
images=$(realpath "$3")

name=twowindows-e2e
extra_tools=()
. "$(dirname "$0")/xserver.sh"

# The desktop's own dialog, when its plugin is installed for this build's Qt.
dialog_kind=${SALARY_E2E_DIALOG:-gtk}
if [ "$dialog_kind" = gtk ]; then
    qt_plugins=$(ldd "$calc" | sed -n 's/.*libQt\([56]\)Core.so.*=> \(.*\)/\1 \2/p' | head -n 1)
    plugin_dir="$(dirname "${qt_plugins#* }")/qt${qt_plugins%% *}/plugins/platformthemes"
    if ls "$plugin_dir"/libqgtk3.so >/dev/null 2>&1; then
        export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita NO_AT_BRIDGE=1
    else
        step "no GTK platform theme in $plugin_dir: Qt's own dialog"
        dialog_kind=qt
    fi
fi

# The keys from the default 另存为… to 重新载入, which stands first in the row
# of buttons: right before 另存为… in Qt's order, the GNOME order puts
# 另存为… last, so that Tab goes round to it.
if [ "$dialog_kind" = gtk ]; then
    reload_keys=(Tab space)
else
    reload_keys=(shift+Tab space)
fi

start_screen 1280x1024
step "Xvfb on display $DISPLAY, the $dialog_kind save dialog"

work="$scratch/work"
mkdir -p "$work/data"
cp -r "$images" "$work/image"
work=$(cd "$work" && pwd -P)
october="$work/data/2025-10.gbd"
november="$work/data/2025-11.gbd"

# A month of 2025 as a record literal: HOURS are "DAY=VALUE" pairs; the kinds
# are those a new month gets (FIRST_WEEKDAY: 0 for a Monday on the 1st).
month_record() { # MONTH DAYS FIRST_WEEKDAY HOURS...
    local month=$1 days=$2 first=$3 day value pair hours=() kinds=()
    shift 3
    for ((day = 1; day <= days; ++day)); do
        value=0.0
        for pair in "$@"; do
            [ "${pair%%=*}" = "$day" ] && value=${pair#*=}
        done
        hours+=("$value")
        if (((day - 1 + first) % 7 >= 5)); then kinds+=(2); else kinds+=(1); fi
    done
    echo "{'spinBox': [2025, $month, 4500, 200, 0, 100, 50, -300.0, -455.8, -12.34]," \
        "'workingHoursList': [$(join "${hours[@]}")], 'holidayInfo': [$(join "${kinds[@]}")]}"
}
october_record() { month_record 10 31 2 "$@"; } # 1 October 2025 is a Wednesday
month_record 11 30 5 3=2.0 | "$record" encode -o "$november" || fail "cannot write $november"
october_record 18=8.0 | "$record" encode -o "$october" || fail "cannot write $october"
printf '%s' "$october" >"$work/config.txt"
november_bytes=$(sha256sum <"$november")

window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
main_title='^([^ ]+\*? - )?工资计算\*?$'
main_windows() { xdotool search --onlyvisible --name "$main_title" 2>/dev/null; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
shot() { # NAME
    if [ -n "${SALARY_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$SALARY_E2E_SHOTS/$1.png"
    fi
}

bring_to_front() { # WINDOW
    xdotool windowactivate --sync "$1" 2>/dev/null || true
}

# The program's question is its own box, titled 工资计算 alone (the main
# windows' titles name their file).

question() {
    wait_for "the question" has_window 工资计算
    box=$(window_titled 工资计算)
    wait_for "the question to be active" is_active "$box"
    local size
    size=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')
    [ "${size%x*}" -lt 1000 ] || fail "a window of $size, not the question"
}
question_gone() { ! has_window 工资计算; }
save_dialog() {
    wait_for "the save dialog" has_window 保存文件
    dialog=$(window_titled 保存文件)
    wait_for "the save dialog to be active" is_active "$dialog"
    # The GTK dialog takes the name once it has drawn its field.
    sleep 0.5
}
dialog_gone() { ! has_window 保存文件; }

decodes_to() { [ "$("$record" decode "$1" 2>/dev/null)" = "$2" ]; }

step "two windows open October 2025"
start_program
two_windows() { [ "$(main_windows | wc -l)" -eq "$1" ]; }
wait_for "window A" two_windows 1
a=$(main_windows)
wait_for "window A to be active" is_active "$a"
(
    cd "$work"
    exec "$calc" >>"$scratch/calc.log" 2>&1
) &
b_pid=$!
trap 'kill "$b_pid" 2>/dev/null || true; cleanup' EXIT
wait_for "window B" two_windows 2
b=$(main_windows | grep -vx "$a")
wait_for "window B to be active" is_active "$b"

# October 2025's 20th to 23rd are in the hours row of its fourth week (grid
# row 7), Monday to Thursday.
step "1. B types 3 hours on the 21st; A saves 2 hours on the 20th; B takes them with 重新载入"
click_at "$b" 1 $(grid_cell 7 1)
type_over 3
xdotool key Tab
b_month=$(october_record 18=8.0 21=3.0)
bring_to_front "$a"
wait_for "window A to be active" is_active "$a"
click_at "$a" 1 $(grid_cell 7 0)
type_over 2
xdotool key Tab ctrl+s
a_month=$(october_record 18=8.0 20=2.0)
wait_for "A's month in $october" decodes_to "$october" "$a_month"
bring_to_front "$b"
question
shot question-on-activation
xdotool key "${reload_keys[@]}"
wait_for "the question to close" question_gone
trashed() { [ -n "$(find "$work/data/.trash" -name 'recovery-*.gbd' 2>/dev/null | head -n 1)" ]; }
wait_for "B's month in the trash" trashed
trash=$(find "$work/data/.trash" -name 'recovery-*.gbd' | head -n 1)
"$record" decode "$trash" | grep -qF "${b_month%\}}" || fail "the trash holds $("$record" decode "$trash")"
saved_title() { [[ "$(title_of "$b")" == "2025-10.gbd - 工资计算" ]]; }
wait_for "B to show the file as saved" saved_title

step "2. B types 5 hours on the 23rd; A saves 4 on the 22nd; in B 取消, then Ctrl+S and 另存为…"
bring_to_front "$b"
wait_for "window B to be active" is_active "$b"
click_at "$b" 1 $(grid_cell 7 3)
type_over 5
xdotool key Tab
b_month=$(october_record 18=8.0 20=2.0 23=5.0)
bring_to_front "$a"
wait_for "window A to be active" is_active "$a"
click_at "$a" 1 $(grid_cell 7 2)
type_over 4
xdotool key Tab ctrl+s
a_month=$(october_record 18=8.0 20=2.0 22=4.0)
wait_for "A's new month in $october" decodes_to "$october" "$a_month"
a_bytes=$(sha256sum <"$october")
bring_to_front "$b"
question
xdotool key Escape
wait_for "the question to close" question_gone
marked() { [[ "$(title_of "$b")" == "2025-10.gbd* - 工资计算" ]]; }
wait_for "B's title marked modified" marked
wait_for "window B to be active" is_active "$b"
xdotool key ctrl+s
question
xdotool key Return
save_dialog
shot save-dialog-from-question
xdotool key Return
beside="$work/data/2025-10 (2).gbd"
wait_for "B's month in $beside" decodes_to "$beside" "$b_month"
wait_for "the save dialog to close" dialog_gone
[ "$(sha256sum <"$october")" = "$a_bytes" ] || fail "A's file was replaced"

step "3. 另存为… over November's file: the program asks; 取消 keeps it"
bring_to_front "$b"
wait_for "window B to be active" is_active "$b"
xdotool key ctrl+shift+s
save_dialog
type_over 2025-11
xdotool key Return
question
shot replace-question
xdotool key Escape
wait_for "the question to close" question_gone
save_dialog
xdotool key Escape
wait_for "the save dialog to close" dialog_gone
[ "$(sha256sum <"$november")" = "$november_bytes" ] || fail "November's file was replaced"

step "passed"
