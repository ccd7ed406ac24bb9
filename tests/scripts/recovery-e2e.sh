#!/usr/bin/env bash
# A crash, end to end, in a real X server (Xvfb with openbox), with real key
# presses and clicks (xdotool) and a real SIGKILL:
#
#   1. salary-calc starts in a working directory whose config.txt names
#      data/2024-10.gbd (October 2024, 9.5 hours on day 1); October opens.
#   2. 工龄奖 300, 6.5 hours on day 3 and 2 hours on day 4 are typed. Within
#      seconds data/.recovery-N.gbd appears, and salary-record decode reads the
#      typed month in it; salary-record summary does not list it.
#   3. The program is killed with SIGKILL: the recovery file and the lock of a
#      process that is gone stay behind.
#   4. A second start asks "上次未保存的2024年10月的数据（…）可以恢复。是否恢复？";
#      Return takes 恢复: Ctrl+S then writes every typed hour and field into
#      data/2024-10.gbd without a dialog, and the recovery file is gone.
#   5. 4 hours on day 7, the recovery file appears, SIGKILL again; the third
#      start's question is answered 丢弃 (Tab, Space): the work goes to
#      data/.trash/recovery-….gbd, the window shows October as saved, and its
#      close request closes it at once.
#   6. A fourth start, 1 hour on day 8, the recovery file appears; a second
#      program on the same folder starts while the first runs: it opens
#      October, which the first holds unsaved work of, with a warning (no
#      offer of the first's work), and the first's file stays where it is.
#   7. 3 hours on day 9 in the first window and at once SIGTERM, as a
#      log-out or a shutdown sends it: the program ends by itself, its lock is
#      released, and the recovery file holds day 9, though the keeper's two
#      seconds had not run out.
#
# With SALARY_E2E_SHOTS set to a folder, the screen at the question is kept
# there as recovery-question.png.
#
# Usage: recovery-e2e.sh SALARY_CALC SALARY_RECORD IMAGE_DIR
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 SALARY_CALC SALARY_RECORD IMAGE_DIR" >&2
    exit 2
fi
calc=$(realpath "$1")
record=$(realpath "$2")
images=$(realpath "$3")

name=recovery-e2e
extra_tools=()
. "$(dirname "$0")/xserver.sh"

start_screen 1024x768
step "Xvfb on display $DISPLAY"

work="$scratch/work"
mkdir -p "$work/data"
cp -r "$images" "$work/image"
work=$(cd "$work" && pwd -P)
october="$work/data/2024-10.gbd"

join() { # ITEM... -> the items separated by ", "
    local first=$1
    shift
    printf '%s' "$first" "${@/#/, }"
}

# October 2024 as a record literal: HOURS are "DAY=VALUE" pairs; October 1 is
# a Tuesday, so day % 7 is 5 on Saturdays and 6 on Sundays.
october_record() { # BONUS HOURS...
    local bonus=$1 day value pair hours=() kinds=()
    shift
    for ((day = 1; day <= 31; ++day)); do
        value=0.0
        for pair in "$@"; do
            [ "${pair%%=*}" = "$day" ] && value=${pair#*=}
        done
        hours+=("$value")
        if ((day % 7 >= 5)); then kinds+=(2); else kinds+=(1); fi
    done
    echo "{'spinBox': [2024, 10, 4500, $bonus, 0, 100, 50, -300.0, -455.8, -12.34]," \
        "'workingHoursList': [$(join "${hours[@]}")], 'holidayInfo': [$(join "${kinds[@]}")]}"
}

october_record 200 1=9.5 | "$record" encode -o "$october" || fail "salary-record cannot write $october"
printf '%s' "$october" >"$work/config.txt"

kill_program() {
    kill -KILL "$(cat "$scratch/calc.pid")"
    wait_for "the program to die" program_ended
}

window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
# The main window's title names the current record file and marks unsaved
# work: "工资计算", "2024-10.gbd - 工资计算", "2024-10.gbd* - 工资计算".
main_title='^([^ ]+\*? - )?工资计算\*?$'
main_window() { xdotool search --onlyvisible --name "$main_title" 2>/dev/null | head -n 1; }
has_main_window() { [ -n "$(main_window)" ]; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
active_title() { xdotool getactivewindow getwindowname 2>/dev/null; }

# The grid as tests/e2e.sh describes it.
grid_cell() { # ROW COLUMN -> "X Y", the middle of that cell
    local row=$1 column=$2
    echo "$((9 + 1 + 18 + (2 * column + 1) * (511 - 2 - 18) / 14))" \
        "$((63 + 1 + 22 + (2 * row + 1) * (481 - 2 - 22) / 24))"
}
click_at() { xdotool mousemove --window "$1" "$3" "$4" click "$2"; }
type_over() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

recovery_file() { find "$work/data" -maxdepth 1 -name '.recovery-*.gbd' | head -n 1; }
recovery_holds() { # TEXT: the recovery file exists and its literal holds TEXT
    local file
    file=$(recovery_file)
    [ -n "$file" ] && "$record" decode "$file" 2>/dev/null | grep -qF "$1"
}
no_recovery_file() { [ -z "$(recovery_file)" ]; }

# The question a start asks is the only window then: the main window shows
# once it is answered.
answer_question() { # KEYS...
    wait_for "the recovery question" has_window 工资计算
    local box
    box=$(window_titled 工资计算)
    wait_for "the question to be active" is_active "$box"
    local size
    size=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')
    [ "${size%x*}" -lt 700 ] || fail "the first window is $size, not the question"
    if [ -n "${SALARY_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$SALARY_E2E_SHOTS/recovery-question.png"
    fi
    xdotool key "$@"
}

step "first start: October from config.txt"
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the window to be active" is_active "$main"

step "工龄奖 300, 6.5 hours on day 3, 2 hours on day 4"
xdotool key Tab Tab Tab Tab Tab Tab # year, month, load, save, base salary, 加班基数
type_over 300
click_at "$main" 1 $(grid_cell 1 3)
type_over 6.5
click_at "$main" 1 $(grid_cell 1 4)
type_over 2
typed=$(october_record 300 1=9.5 3=6.5 4=2.0)
wait_for "the recovery file with the typed month" recovery_holds "${typed%\}}"
left=$(recovery_file)
"$record" decode "$left" | grep -qF "'recoveryCurrentFile': [" ||
    fail "the recovery file does not name the current record file"
summary=$("$record" summary "$work/data" 2>&1) || fail "salary-record summary failed: $summary"
[[ "$summary" != *recovery* ]] || fail "salary-record summary lists the recovery file: $summary"

step "SIGKILL"
kill_program
[ -f "$left" ] || fail "the recovery file went with the program"
[ -f "${left%.gbd}.lock" ] || fail "the killed program's lock is not there"

step "second start: 恢复 (Return), then Ctrl+S"
start_program
answer_question Return
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the main window to be active" is_active "$main"
[ ! -f "$left" ] || fail "the recovered file is still offered"
xdotool key ctrl+s
saved_october() { [ "$("$record" decode "$october")" = "$typed" ]; }
wait_for "data/2024-10.gbd to hold the typed month" saved_october
[ "$(active_title)" != 保存文件 ] || fail "Ctrl+S opened the save dialog"
wait_for "the recovery file to go" no_recovery_file

step "4 hours on day 7, SIGKILL again"
click_at "$main" 1 $(grid_cell 3 0)
type_over 4
wait_for "the recovery file with day 7" recovery_holds "$(october_record 300 1=9.5 3=6.5 4=2.0 7=4.0 | sed 's/}$//')"
kill_program

step "third start: 丢弃 (Tab, Space)"
start_program
answer_question Tab space
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the main window to be active" is_active "$main"
trashed=$(find "$work/data/.trash" -name 'recovery-*.gbd' | head -n 1)
[ -n "$trashed" ] || fail "丢弃 left nothing in data/.trash"
"$record" decode "$trashed" | grep -qF "$(october_record 300 1=9.5 3=6.5 4=2.0 7=4.0 | sed 's/}$//')" ||
    fail "the trash does not hold the given-up month"
no_recovery_file || fail "a recovery file is left after 丢弃"

step "the close request closes at once: October is as saved"
wmctrl -i -c "$main"
wait_for "the program to end" program_ended
[ "$(exit_status)" = 0 ] || fail "the program ended with status $(exit_status)"

step "two windows on one folder: the second warns of the first's work, offers nothing"
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the main window to be active" is_active "$main"
click_at "$main" 1 $(grid_cell 3 1)
type_over 1
wait_for "the first window's recovery file" recovery_holds "'workingHoursList': [9.5, 0.0, 6.5, 2.0, 0.0, 0.0, 0.0, 1.0,"
first_file=$(recovery_file)
(
    cd "$work"
    exec "$calc" >>"$scratch/calc.log" 2>&1
) &
second_pid=$!
# The warning comes before the second window shows, titled 工资计算 alone
# (the first window's title names its file).
wait_for "the second start's warning" has_window 工资计算
box=$(window_titled 工资计算)
size=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: //p')
[ "${size%x*}" -lt 700 ] || fail "the second start showed a window of $size, not a warning"
wait_for "the warning to be active" is_active "$box"
xdotool key Return
main_windows() { [ "$(xdotool search --onlyvisible --name "$main_title" 2>/dev/null | wc -l)" -eq 2 ]; }
wait_for "the second main window" main_windows
for window in $(xdotool search --onlyvisible --name "$main_title"); do
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "${size%x*}" -ge 700 ] || fail "the second start asked another question ($size)"
done
[ -f "$first_file" ] || fail "the second start took the first window's recovery file"
[ "$(find "$work/data/.trash" -name 'recovery-*.gbd' | wc -l)" -eq 1 ] ||
    fail "the second start put the first window's work in the trash"
kill "$second_pid"
wait "$second_pid" 2>/dev/null || true

step "3 hours on day 9, SIGTERM at once"
xdotool windowactivate --sync "$main"
wait_for "the first window to be active" is_active "$main"
click_at "$main" 1 $(grid_cell 3 2)
type_over 3
# Well inside the keeper's two seconds.
sleep 0.5
kill -TERM "$(cat "$scratch/calc.pid")"
wait_for "the program to end by itself" program_ended
[ "$(exit_status)" = 143 ] || fail "SIGTERM ended the program with status $(exit_status)"
[ -f "$first_file" ] || fail "the recovery file went with the program"
recovery_holds "'workingHoursList': [9.5, 0.0, 6.5, 2.0, 0.0, 0.0, 0.0, 1.0, 3.0," ||
    fail "the recovery file lacks the hours typed right before SIGTERM: $("$record" decode "$first_file")"
[ ! -f "${first_file%.gbd}.lock" ] || fail "the program ended without releasing its lock"
step "passed"
