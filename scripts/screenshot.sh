#!/usr/bin/env bash
# Makes the README's pictures of the window: October 2024 filled in, with the
# National Day holidays marked, as the real program shows it in an X server of
# its own (Xvfb, with openbox for the title bar), taken with ImageMagick's
# import: once on an ordinary screen, and once on a high-resolution one, where
# the desktop scales text by two (Xft.dpi 192) and the window scales as a whole.
#
# Usage: scripts/screenshot.sh [OUTPUT.png]     (default docs/screenshot.png;
#        the high-resolution picture goes beside it as OUTPUT@2x.png)
#
# The month is written as a record file with salary-record encode, and
# config.txt names it, so the window opens on it exactly as after a restart.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
out2x="${out%.png}@2x.png"

. scripts/xsession.sh

# October 2024 starts on a Tuesday. Days 1 to 3 are statutory holidays (kind 3);
# days 4 and 7, weekdays given off in exchange, are rest days (kind 2); Saturday
# the 12th is worked in exchange, a working day (kind 1); the other Saturdays
# and Sundays keep their default, rest day.
kinds=() hours=()
for ((day = 1; day <= 31; ++day)); do
    kind=1
    ((day % 7 == 5 || day % 7 == 6)) && kind=2 # Saturdays and Sundays
    case $day in
    1 | 2 | 3) kind=3 ;;
    4 | 7) kind=2 ;;
    12) kind=1 ;;
    esac
    kinds+=("$kind")
    case $day in
    2 | 5 | 19) hours+=(8.0) ;;
    9 | 15 | 28) hours+=(2.5) ;;
    11 | 17 | 30) hours+=(3.0) ;;
    23) hours+=(3.5) ;;
    8 | 10 | 14 | 16 | 18 | 21 | 22 | 24 | 25 | 29 | 31) hours+=(2.0) ;;
    *) hours+=(0.0) ;;
    esac
done
work="$scratch/work"
mkdir -p "$work/data"
cp -r image "$work/image"
work=$(cd "$work" && pwd -P)
record="$work/data/2024-10.gbd"
echo "{'spinBox': [2024, 10, 4500, 200, 0, 100, 50, -300.0, -455.8, -12.34]," \
    "'workingHoursList': [$(join "${hours[@]}")]," \
    "'holidayInfo': [$(join "${kinds[@]}")]}" |
    "$build/src/salary-record" encode -o "$record"
printf '%s' "$record" >"$work/config.txt"

# Room for the window at twice its size.
start_x_session 2048x1600

# The title names the month's file: "2024-10.gbd - 工资计算".
shown() { xdotool search --onlyvisible --name ' - 工资计算$' >/dev/null 2>&1; }
gone() { ! shown; }
take() { # XFT_DPI OUTPUT
    echo "Xft.dpi: $1" | xrdb -merge
    (cd "$work" && exec "$build/src/salary-calc") >/dev/null 2>&1 &
    calc_pid=$!
    wait_for "the window" shown
    # Time to paint, well before the status-bar clock's first tick at 5 s.
    sleep 1
    local window
    window=$(xdotool search --onlyvisible --name ' - 工资计算$' | head -n 1)
    mkdir -p "$(dirname "$2")"
    import -frame -window "$window" "$scratch/shot.png"
    # Without its time stamps, the same window gives the same file.
    convert "$scratch/shot.png" -strip "$2"
    kill "$calc_pid"
    wait "$calc_pid" 2>/dev/null || true
    calc_pid=
    wait_for "the window to close" gone
    echo "screenshot: $2"
}
take 96 "$out"
take 192 "$out2x"
