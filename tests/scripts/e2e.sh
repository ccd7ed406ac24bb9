#!/usr/bin/env bash
# End-to-end run of the real window in a real X server, as a person would use it:
# Xvfb with the openbox window manager, real key presses and mouse clicks through
# XTEST (xdotool), and the close request that the window manager sends (wmctrl).
#
#   1. salary-calc starts in a fresh working directory that holds only image/.
#   2. By keyboard: year 2024, month 3 (March 2024 starts on a Friday), and the
#      seniority bonus (工龄奖) 300.
#   3. By mouse and keyboard: 7.5 hours on day 5, 8 hours on day 8, and day 8
#      made a statutory holiday through the grid's context menu.
#   4. The calculate button is clicked.
#   5. The save button opens the save dialog; the name "march" is typed, and
#      the dialog adds .gbd. The record file is decoded with salary-record.
#   6. The bonus becomes 500; the window manager asks the window to close; the
#      prompt is answered Yes: the file is written again without a dialog and
#      the program exits with 0, leaving config.txt naming the file.
#   7. A second start reopens the month from config.txt: its close request
#      closes at once, with no prompt, and changes no file.
#   8. A third start reopens March; the title names march.gbd. Month 10 is
#      typed (March is in its file, so nothing is asked): October's overtime
#      pay shows 0.00 at once, copied from its displays through the clipboard,
#      and the title names no file. 6.5 hours on October 8, an ordinary
#      working day (1 to 7 October are the holidays the calendar marks), mark
#      the title modified; October 9 is given a day of 事假 from the keyboard
#      (the Menu key on its hours cell, then 请假 → 事假 → 全天), and 请假扣款
#      shows 1000 / 174 × 8 = -45.98; 300 typed into 伙食费 is the deduction
#      -300.00. The save
#      button opens the save dialog, since march.gbd holds March: "october"
#      is typed, and the title names october.gbd.
#   9. 2 hours on October 4, then the wheel over the focused month field: the
#      question comes, Escape (取消) keeps October, and Ctrl+S writes October,
#      with both days, over october.gbd without a dialog.
#  10. 3 hours on October 5, the wheel again: Return (保存) writes October and
#      shows November; 4.5 hours on November 1; the save button opens the
#      dialog again: "november". Both files decode to their own months.
#  11. 8 hours on November 2 and 4, Ctrl+S writes november.gbd. Month 12 is
#      typed, then 11 again: November comes back from its file with its hours
#      (its single overtime pay copied from the display) and the title names
#      november.gbd without the modified mark.
#  12. With the focus still in 月份, Ctrl+K opens 工资条核对; 实发工资 1000 is
#      typed (a difference from the program's net pay) and Return keeps it
#      with the month: the title is marked modified, Ctrl+S writes
#      november.gbd with 'paySlip': [-1.0, -1.0, -1.0, 1000.0] beside its
#      hours, salary-record still prices it, and october.gbd, saved with no
#      slip, holds no such key. The close request closes with no prompt,
#      noting november.gbd.
#  13. A fourth start with data/pay.ini counting 2025 from the 26th: year 2025,
#      month 10 and base salary 5000 typed, the bonus and the board deduction
#      kept from the months before emptied; the
#      grid shows 26 September to 25 October from a Friday, and the title says
#      the period. 3 hours on Friday 26 September, 2 on Sunday 28 September (a
#      working day), 8 on 1 October and 8 on Saturday 4 October give the pay
#      216.00 / 460.00 / 690.00; saved as 2025-10, the file says its period,
#      and salary-record prices it to the total 6366.00.
#
# Usage: e2e.sh SALARY_CALC SALARY_RECORD IMAGE_DIR
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 SALARY_CALC SALARY_RECORD IMAGE_DIR" >&2
    exit 2
fi
calc=$(realpath "$1")
record=$(realpath "$2")
images=$(realpath "$3")

name=e2e
extra_tools=(xclip)
. "$(dirname "$0")/xserver.sh"

start_screen 1024x768
step "Xvfb on display $DISPLAY"

work="$scratch/work"
mkdir -p "$work"
cp -r "$images" "$work/image"
work=$(cd "$work" && pwd -P)
saved="$work/data/march.gbd"

# The window with exactly this title, as the window manager lists it.
window_titled() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
# The main window, whatever file its title names and whether it is modified
# ("工资计算", "march.gbd - 工资计算", "march.gbd* - 工资计算").
main_window() { xdotool search --name '^([^ ]+\*? - )?工资计算\*?$' 2>/dev/null | head -n 1; }
has_main_window() { [ -n "$(main_window)" ]; }
title_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Visible top-level windows of the program: the main window, plus a menu while one is open.
visible_windows() { xdotool search --onlyvisible --class '^salary-calc$' 2>/dev/null | wc -l; }
menu_open() { [ "$(visible_windows)" -gt 1 ]; }
menu_closed() { [ "$(visible_windows)" -eq 1 ]; }

# The month grid, in the window's coordinates (its menu bar included): the table
# starts at 9, 63 and is 511 x 481; a 1-pixel frame, a row header 18 wide and a
# column header 22 high, then 7 columns and 12 rows that share the rest.
grid_cell() { # ROW COLUMN -> "X Y", the middle of that cell
    local row=$1 column=$2
    echo "$((9 + 1 + 18 + (2 * column + 1) * (511 - 2 - 18) / 14))" \
        "$((63 + 1 + 22 + (2 * row + 1) * (481 - 2 - 22) / 24))"
}
click_at() { # WINDOW BUTTON X Y
    xdotool mousemove --window "$1" "$3" "$4" click "$2"
}
# The buttons and fields, in the window's coordinates.
save_button="335 47"
calculate_button="711 614"
month_field="175 45" # the text part, left of the arrows
board_field="705 448" # 伙食费
single_pay_display="723 240" # 单倍加班费
triple_pay_display="723 288" # 三倍加班费
leave_deduction_display="705 522" # 请假扣款

# The text of a display, as the user copies it: click, select all, copy.
display_text() { # X Y
    click_at "$main" 1 "$1" "$2"
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}

# Types TEXT over the whole content of the focused field.
type_over() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}

# The record literal that the month entered below must give.
expected_record() { # BONUS
    local hours=() kinds=() day kind
    for ((day = 1; day <= 31; ++day)); do
        case $day in
        5) hours+=(7.5) ;;
        8) hours+=(8.0) ;;
        *) hours+=(0.0) ;;
        esac
        # March 1 2024 is a Friday: (day + 3) % 7 is 5 on Saturdays, 6 on Sundays.
        kind=1
        (((day + 3) % 7 >= 5)) && kind=2
        ((day == 8)) && kind=3
        kinds+=("$kind")
    done
    echo "{'spinBox': [2024, 3, 1000, $1, 0, 0, 0, 0.0, 0.0, 0.0]," \
        "'workingHoursList': [$(join "${hours[@]}")], 'holidayInfo': [$(join "${kinds[@]}")]}"
}
join() { # ITEM... -> the items separated by ", "
    local first=$1
    shift
    printf '%s' "$first" "${@/#/, }"
}
check_record() { # BONUS
    local got
    got=$("$record" decode "$saved") || fail "salary-record cannot decode $saved"
    [ "$got" = "$(expected_record "$1")" ] ||
        fail "the record file holds $got, expected $(expected_record "$1")"
}

step "first start in a fresh working directory"
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the window to be active" is_active "$main"

step "year 2024, month 3 and seniority bonus 300 by keyboard"
type_over 2024 # the year field holds the focus at start
xdotool key Tab
type_over 3
xdotool key Tab Tab Tab Tab Tab # past the load and save buttons, the base salary and 加班基数
type_over 300

step "hours on days 5 and 8; day 8 made a statutory holiday through the context menu"
# March 2024: day 5 is a Tuesday and day 8 a Friday, both in the second week band.
click_at "$main" 1 $(grid_cell 3 1)
type_over 7.5
click_at "$main" 1 $(grid_cell 3 4)
type_over 8
click_at "$main" 3 $(grid_cell 2 4)
wait_for "the day kind menu" menu_open
xdotool key Down Down Down Return # the third entry: statutory holiday
wait_for "the day kind menu to close" menu_closed

step "the calculate button"
click_at "$main" 1 $calculate_button

step "save through the save dialog"
click_at "$main" 1 $save_button
wait_for "the save dialog" has_window 保存文件
dialog=$(window_titled 保存文件)
wait_for "the save dialog to be active" is_active "$dialog"
type_over march
xdotool key Return
saved_file_exists() { [ -f "$saved" ]; }
wait_for "$saved to be written" saved_file_exists
dialog_closed() { ! has_window 保存文件; }
wait_for "the save dialog to close" dialog_closed
check_record 300

step "bonus 500, then the window manager's close request and Yes at the prompt"
wait_for "the window to be active again" is_active "$main"
# The save button keeps the focus after its dialog; the bonus is three fields further.
xdotool key Tab Tab Tab
type_over 500
wmctrl -i -c "$main"
wait_for "the close prompt" has_window 提示
prompt=$(window_titled 提示)
wait_for "the close prompt to be active" is_active "$prompt"
xdotool key y
wait_for "the program to end" program_ended
[ "$(exit_status)" = 0 ] || fail "the program ended with status $(exit_status)"
check_record 500
[ -f "$work/config.txt" ] || fail "no config.txt was written"
[ "$(cat "$work/config.txt")" = "$saved" ] ||
    fail "config.txt holds '$(cat "$work/config.txt")', expected '$saved'"
[ "$(ls "$work/data")" = march.gbd ] || fail "data/ holds $(ls "$work/data" | tr '\n' ' ')"

step "second start: the month comes back, named in the title, and closes without a prompt"
cp "$saved" "$scratch/first.gbd"
cp "$work/config.txt" "$scratch/first-config.txt"
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the window to be active" is_active "$main"
wait_for "the title to name march.gbd" title_is "march.gbd - 工资计算"
wmctrl -i -c "$main"
ended_or_prompted() { program_ended || has_window 提示; }
wait_for "the program to end" ended_or_prompted
if ! program_ended; then
    xdotool key n
    fail "the second close asked to save: the month did not come back from $saved"
fi
[ "$(exit_status)" = 0 ] || fail "the second run ended with status $(exit_status)"
cmp -s "$saved" "$scratch/first.gbd" || fail "the second run changed the record file"
# The close request, which must end the program without a question, as FILE
# holds the month.
close_without_prompt() { # FILE RUN
    wmctrl -i -c "$main"
    wait_for "the program to end" ended_or_prompted
    if ! program_ended; then
        xdotool key n
        fail "the close asked to save although $1 holds the month"
    fi
    [ "$(exit_status)" = 0 ] || fail "the $2 run ended with status $(exit_status)"
}
cmp -s "$work/config.txt" "$scratch/first-config.txt" || fail "the second run changed config.txt"

# The numbers under KEY in the record file FILE, one per line.
record_list() { # FILE KEY
    "$record" decode "$1" | sed -n "s/.*'$2': \[\([^]]*\)\].*/\1/p" | tr -d ' ' | tr ',' '\n'
}
# Checks that FILE holds month MONTH of 2024 with exactly the hours DAY=HOURS
# given, every other day at 0.0.
check_month_file() { # FILE MONTH DAY=HOURS...
    local file=$1 month=$2 fields hours pair day
    shift 2
    [ -f "$file" ] || fail "$file was not written"
    fields=$(record_list "$file" spinBox) || fail "salary-record cannot decode $file"
    [ "$(sed -n 1,2p <<<"$fields" | tr '\n' ' ')" = "2024 $month " ] ||
        fail "$file holds $(sed -n 1,2p <<<"$fields" | tr '\n' ' '), expected 2024 $month"
    hours=$(record_list "$file" workingHoursList)
    for pair in "$@"; do
        day=${pair%%=*}
        [ "$(sed -n "${day}p" <<<"$hours")" = "${pair#*=}" ] ||
            fail "$file holds $(sed -n "${day}p" <<<"$hours") hours on day $day, expected ${pair#*=}"
    done
    [ "$(grep -cv '^0\.0$' <<<"$hours")" = $# ] ||
        fail "$file holds hours on other days: $(tr '\n' ' ' <<<"$hours")"
}
# The month question, answered by KEY.
answer_question() { # KEY
    wait_for "the question before leaving the month" has_window 提示
    local question
    question=$(window_titled 提示)
    wait_for "the question to be active" is_active "$question"
    xdotool key "$1"
    question_closed() { ! has_window 提示; }
    wait_for "the question to close" question_closed
}
# Saves through the save dialog under NAME (the dialog adds .gbd).
save_through_dialog() { # NAME
    click_at "$main" 1 $save_button
    wait_for "the save dialog" has_window 保存文件
    dialog=$(window_titled 保存文件)
    wait_for "the save dialog to be active" is_active "$dialog"
    type_over "$1"
    xdotool key Return
    file_written() { [ -f "$work/data/$1.gbd" ]; }
    wait_for "data/$1.gbd to be written" file_written "$1"
    wait_for "the save dialog to close" dialog_closed
    wait_for "the window to be active again" is_active "$main"
}
turn_wheel_over_month() {
    click_at "$main" 1 $month_field # the wheel turns only a field with the focus
    click_at "$main" 4 $month_field # one notch up
}
october="$work/data/october.gbd"
november="$work/data/november.gbd"

step "third start: month 10 typed, October 8 filled and saved through the dialog, as march.gbd holds March"
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the window to be active" is_active "$main"
wait_for "the title to name march.gbd" title_is "march.gbd - 工资计算"
xdotool key Tab # from the year field to the month field
type_over 10
# October 2024 starts on a Tuesday: days 4 and 5 are in row 0, columns 4 and
# 5, day 8 in row 2, column 1. The typed month counts once the field loses
# the focus: a click on a cell that is empty in March and in October.
click_at "$main" 1 $(grid_cell 1 0)
wait_for "the title to name no file" title_is "工资计算"
# March's 7.5 and 8 hours are gone with March: its pay must not stay on screen.
[ "$(display_text $single_pay_display)" = 0.00 ] ||
    fail "单倍加班费 shows '$(display_text $single_pay_display)' after the month change, expected 0.00"
[ "$(display_text $triple_pay_display)" = 0.00 ] ||
    fail "三倍加班费 shows '$(display_text $triple_pay_display)' after the month change, expected 0.00"
click_at "$main" 1 $(grid_cell 3 1)
type_over 6.5
wait_for "the title's modified mark" title_is "工资计算*"
[ "$(display_text $single_pay_display)" = 56.00 ] || # 6.5 x 8.62 = 56.03
    fail "单倍加班费 shows '$(display_text $single_pay_display)' for 6.5 hours, expected 56.00"
# October 9, a Wednesday, is in row 2, column 2: its hours cell is in row 3.
click_at "$main" 1 $(grid_cell 3 2)
xdotool key Menu
wait_for "the day menu" menu_open
xdotool key Down Down Down Down # past the separator to 请假
xdotool key Right Right        # into 请假, then into its first kind, 事假
xdotool key Return             # 全天, the first length
wait_for "the day menu to close" menu_closed
[ "$(display_text $leave_deduction_display)" = -45.98 ] ||
    fail "请假扣款 shows '$(display_text $leave_deduction_display)' for a day of 事假, expected -45.98"
click_at "$main" 1 $board_field
type_over 300 # a deduction as people write it
xdotool key Tab
save_through_dialog october
check_month_file "$october" 10 8=6.5
wait_for "the title to name october.gbd" title_is "october.gbd - 工资计算"
[ "$(record_list "$october" spinBox | sed -n 8p)" = -300.0 ] ||
    fail "october.gbd holds the board deduction $(record_list "$october" spinBox | sed -n 8p), expected -300.0"
cmp -s "$saved" "$scratch/first.gbd" || fail "saving October changed march.gbd"

step "the wheel over 月份 asks; 取消 (Escape) keeps October, and Ctrl+S writes it"
click_at "$main" 1 $(grid_cell 1 4)
type_over 2
turn_wheel_over_month
answer_question Escape
wait_for "the window to be active again" is_active "$main"
cp "$october" "$scratch/october-before.gbd"
xdotool key ctrl+s
october_rewritten() { ! cmp -s "$october" "$scratch/october-before.gbd"; }
wait_for "Ctrl+S to write October over october.gbd" october_rewritten
has_window 保存文件 && fail "Ctrl+S opened the save dialog: the month did not stay October"
check_month_file "$october" 10 8=6.5 4=2.0

step "the wheel again; 保存 (Return) writes October and shows November, saved under another name"
click_at "$main" 1 $(grid_cell 1 5)
type_over 3
turn_wheel_over_month
answer_question Return
check_month_file "$october" 10 8=6.5 4=2.0 5=3.0
# November 2024 starts on a Friday: day 1 is in row 0, column 4.
wait_for "the window to be active again" is_active "$main"
click_at "$main" 1 $(grid_cell 1 4)
type_over 4.5
save_through_dialog november
check_month_file "$november" 11 1=4.5
check_month_file "$october" 10 8=6.5 4=2.0 5=3.0
cmp -s "$saved" "$scratch/first.gbd" || fail "the third run changed march.gbd"

step "November round trip: 8 hours on 2 and 4 November, Ctrl+S, month 12 and back to 11"
# November 2 is a Saturday (row 0, column 5), November 4 a Monday (row 2, column 0).
click_at "$main" 1 $(grid_cell 1 5)
type_over 8
click_at "$main" 1 $(grid_cell 3 0)
type_over 8
wait_for "the title's modified mark" title_is "november.gbd* - 工资计算"
cp "$november" "$scratch/november-before.gbd"
xdotool key ctrl+s
november_rewritten() { ! cmp -s "$november" "$scratch/november-before.gbd"; }
wait_for "Ctrl+S to write November over november.gbd" november_rewritten
check_month_file "$november" 11 1=4.5 2=8.0 4=8.0
wait_for "the title without the modified mark" title_is "november.gbd - 工资计算"
click_at "$main" 1 $month_field
type_over 12
xdotool key Return
wait_for "December, in no file" title_is "工资计算"
has_window 提示 && fail "going to December asked, although November was saved"
click_at "$main" 1 $month_field
type_over 11
xdotool key Return
wait_for "November again, from its file and unmodified" title_is "november.gbd - 工资计算"
# 4.5 hours on the 1st and 8 on the 4th, working days: 12.5 x 8.62 = 107.75.
[ "$(display_text $single_pay_display)" = 108.00 ] ||
    fail "单倍加班费 shows '$(display_text $single_pay_display)' back in November, expected 108.00"
wait_for "the title still without the modified mark" title_is "november.gbd - 工资计算"
check_month_file "$november" 11 1=4.5 2=8.0 4=8.0

step "the employer's slip: Ctrl+K from 月份, 实发工资 1000 typed and kept, then Ctrl+S"
xdotool key ctrl+k
wait_for "the slip dialog" has_window 工资条核对
slip_dialog=$(window_titled 工资条核对)
wait_for "the slip dialog to be active" is_active "$slip_dialog"
xdotool key Tab Tab Tab # from 应发工资 past 加班费 and 个税 to 实发工资
xdotool type --delay 20 1000
xdotool key Return
slip_dialog_closed() { ! has_window 工资条核对; }
wait_for "the slip dialog to close" slip_dialog_closed
wait_for "the window to be active again" is_active "$main"
wait_for "the title's modified mark for the slip" title_is "november.gbd* - 工资计算"
cp "$november" "$scratch/november-before.gbd"
xdotool key ctrl+s
wait_for "Ctrl+S to write the slip into november.gbd" november_rewritten
[ "$(record_list "$november" paySlip | tr '\n' ' ')" = "-1.0 -1.0 -1.0 1000.0 " ] ||
    fail "november.gbd holds the slip '$(record_list "$november" paySlip | tr '\n' ' ')', expected -1.0 -1.0 -1.0 1000.0"
check_month_file "$november" 11 1=4.5 2=8.0 4=8.0
"$record" pay "$november" >/dev/null || fail "salary-record cannot price november.gbd with its slip"
[ -z "$(record_list "$october" paySlip)" ] || fail "october.gbd, saved without a slip, holds one"
wait_for "the title without the modified mark" title_is "november.gbd - 工资计算"

step "the close request closes without a prompt and notes november.gbd"
close_without_prompt november.gbd third
[ "$(cat "$work/config.txt")" = "$november" ] ||
    fail "config.txt holds '$(cat "$work/config.txt")', expected '$november'"

step "fourth start: October 2025 counted from 26 September, typed and saved"
printf '[2025]\nperiod_start_day=26\n' >"$work/data/pay.ini"
period_october="$work/data/2025-10.gbd"
double_pay_display="723 264" # 双倍加班费
start_program
wait_for "the main window" has_main_window
main=$(main_window)
wait_for "the window to be active" is_active "$main"
wait_for "the title to name november.gbd" title_is "november.gbd - 工资计算"
type_over 2025 # the year field holds the focus at start
xdotool key Tab
type_over 10
xdotool key Tab Tab Tab # past the load and save buttons to 基本工资
type_over 5000
xdotool key Tab Tab # past 加班基数 to 工龄奖, which kept March's 500
type_over 0
click_at "$main" 1 $board_field
type_over 0
xdotool key Tab
wait_for "the title to say the period" title_is "工资计算* - 2025年10月工资：9月26日至10月25日"
# 26 September 2025 is a Friday: the period's first day in row 0, column 4,
# 28 September in column 6; 1 October in row 2, column 2, 4 October in column 5.
click_at "$main" 1 $(grid_cell 1 4)
type_over 3
click_at "$main" 1 $(grid_cell 1 6)
type_over 2
click_at "$main" 1 $(grid_cell 3 2)
type_over 8
click_at "$main" 1 $(grid_cell 3 5)
type_over 8
xdotool key Tab
[ "$(display_text $single_pay_display)" = 216.00 ] ||
    fail "单倍加班费 shows '$(display_text $single_pay_display)' for 5 hours, expected 216.00"
[ "$(display_text $double_pay_display)" = 460.00 ] ||
    fail "双倍加班费 shows '$(display_text $double_pay_display)' for 8 hours, expected 460.00"
[ "$(display_text $triple_pay_display)" = 690.00 ] ||
    fail "三倍加班费 shows '$(display_text $triple_pay_display)' for 8 hours, expected 690.00"
save_through_dialog 2025-10
"$record" decode "$period_october" | grep -q "'periodStart': \[26\]}$" ||
    fail "2025-10.gbd does not end with its period: $("$record" decode "$period_october")"
priced=$("$record" pay "$period_october") || fail "salary-record cannot price 2025-10.gbd"
for line in "period: 2025-09-26 to 2025-10-25" "hours: 5.0 8.0 8.0" "rates: 43.10 57.47 86.21" \
    "pay: 216 460 690" "total: 6366.00"; do
    grep -qxF "$line" <<<"$priced" || fail "salary-record pay says $priced, without '$line'"
done
wait_for "the title to name 2025-10.gbd" title_is "2025-10.gbd - 工资计算 - 2025年10月工资：9月26日至10月25日"
close_without_prompt 2025-10.gbd fourth

step "passed"
