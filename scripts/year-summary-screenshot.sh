#!/usr/bin/env bash
# Makes the README's pictures of the year summary and of the pay slip: a year
# of records (2024, with the statutory holidays marked), the dialog "年度汇总"
# over them as the real program shows it in an X server of its own (Xvfb, with
# openbox for the title bar), and October's pay slip exported as a PDF through
# the menu, turned into a picture by pdftoppm.
#
# Usage: scripts/year-summary-screenshot.sh [DIALOG.png [SLIP.png]]
#        (default docs/year-summary.png and docs/pay-slip.png)
set -euo pipefail
cd "$(dirname "$0")/.."
dialog_out=$(realpath -m "${1:-docs/year-summary.png}")
slip_out=$(realpath -m "${2:-docs/pay-slip.png}")

. scripts/xsession.sh

# Each day's kind in 2024 by the calendar of the law, as 工具 → 按法定节假日标记本月
# gives it: kind_of[MM-DD] is 1, 2 or 3.
declare -A kind_of
while IFS=$'\t' read -r date kind _; do
    kind_of[${date#2024-}]=$kind
done < <("$build/src/salary-record" calendar 2024)

work="$scratch/work"
mkdir -p "$work/data"
cp -r image "$work/image"
work=$(cd "$work" && pwd -P)
for ((month = 1; month <= 12; ++month)); do
    mm=$(printf '%02d' "$month")
    days=$(date -d "2024-$mm-01 +1 month -1 day" +%d)
    kinds=() hours=()
    for ((day = 1; day <= 10#$days; ++day)); do
        md="$mm-$(printf '%02d' "$day")"
        kind=${kind_of[$md]}
        kinds+=("$kind")
        # Evenings of overtime on most working days, a few weekends, and a
        # busy autumn.
        seed=$(((day * 7 + month * 13) % 10))
        if ((kind == 1)); then
            case $seed in
            0 | 5) hours+=(0.0) ;;
            1 | 6) hours+=(2.0) ;;
            2 | 7) hours+=(2.5) ;;
            3) hours+=(3.0) ;;
            *) hours+=($((month >= 9 ? 4 : 1)).5) ;;
            esac
        elif ((kind == 2 && seed < 3)); then
            hours+=(8.0)
        elif ((kind == 3 && seed < 5)); then
            hours+=(8.0)
        else
            hours+=(0.0)
        fi
    done
    base=$((month < 7 ? 4500 : 4800))
    full=$((month == 2 ? 0 : 100))
    other=$((month == 12 ? 2000 : (month == 6 ? 500 : 50)))
    other_charge=$(printf '%d.%02d' $((-(month * 7 % 40))) $((month * 13 % 100)))
    [ "$other_charge" = "0.00" ] || other_charge="-${other_charge#-}"
    echo "{'spinBox': [2024, $month, $base, 200, 0, $full, $other, -300.0, -455.8, $other_charge]," \
        "'workingHoursList': [$(join "${hours[@]}")]," \
        "'holidayInfo': [$(join "${kinds[@]}")]}" |
        "$build/src/salary-record" encode -o "$work/data/2024-$mm.gbd"
done
printf '%s' "$work/data/2024-10.gbd" >"$work/config.txt"

start_x_session 1280x1024

(cd "$work" && exec "$build/src/salary-calc") >/dev/null 2>&1 &
calc_pid=$!
shown() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
# The title names the month's file: "2024-10.gbd - 工资计算".
wait_for "the window" shown '2024-10\.gbd - 工资计算'
window=$(xdotool search --onlyvisible --name '^2024-10\.gbd - 工资计算$' | head -n 1)
xdotool windowactivate --sync "$window"

# The year dialog, by its shortcut.
xdotool key ctrl+y
wait_for "the year dialog" shown 年度汇总
sleep 1
dialog=$(xdotool search --onlyvisible --name '^年度汇总$' | head -n 1)
mkdir -p "$(dirname "$dialog_out")" "$(dirname "$slip_out")"
import -frame -window "$dialog" "$scratch/dialog.png"
convert "$scratch/dialog.png" -strip "$dialog_out"
echo "screenshot: $dialog_out"
xdotool key Escape
sleep 0.5

# October's pay slip, through the menu's export and its file dialog.
xdotool windowactivate --sync "$window"
xdotool key ctrl+shift+e
wait_for "the export dialog" shown 导出工资单
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 5 "$scratch/slip.pdf"
xdotool key Return
slip_written() { [ -s "$scratch/slip.pdf" ]; }
wait_for "the pay slip" slip_written
sleep 0.5
pdftoppm -png -r 72 -singlefile "$scratch/slip.pdf" "$scratch/slip"
convert "$scratch/slip.png" -strip "$slip_out"
echo "screenshot: $slip_out"
