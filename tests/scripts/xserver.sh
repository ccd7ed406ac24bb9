# Sourced by the tests that run the real window in an X server of their own
# (Xvfb, with openbox for the title bars and the close requests): e2e.sh,
# recovery-e2e.sh and screens.sh.
#
# Set before sourcing: `name`, the word that starts the test's messages, and
# `extra_tools`, the commands the test needs besides Xvfb, openbox, xdotool
# and wmctrl.
# Gives: scratch, a folder of the test's own that goes at exit, with a home
# and a runtime folder in it; step, fail, wait_for; start_screen; join,
# grid_cell, click_at and type_over, to fill in a month; and
# start_program, program_ended, exit_status for the program under test
# ($calc, run in $work; what it prints goes to $scratch/calc.log), which is
# stopped at exit.

for tool in Xvfb openbox xdotool wmctrl "${extra_tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$name: $tool is missing; ./test.sh installs it (scripts/install-deps.sh)" >&2
        exit 1
    fi
done

scratch=$(mktemp -d)
xvfb_pid=
wm_pid=

stop_program() {
    local pid
    pid=$(cat "$scratch/calc.pid" 2>/dev/null) || return 0
    kill "$pid" 2>/dev/null || true
}

stop_screen() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

cleanup() {
    stop_program
    stop_screen
    rm -rf "$scratch"
}
trap cleanup EXIT

step() { echo "$name: $*"; }
fail() {
    echo "$name: FAILED: $*" >&2
    if [ -s "$scratch/calc.log" ]; then
        echo "$name: what salary-calc printed (last 40 lines):" >&2
        tail -n 40 "$scratch/calc.log" >&2
    fi
    # What the screen showed, where ImageMagick is at hand, for a failure in CI.
    if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null &&
        import -window root "$PWD/$name-failure.png" 2>/dev/null; then
        echo "$name: the screen at the failure: $PWD/$name-failure.png" >&2
    fi
    exit 1
}

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds, for at most 20 s.
wait_for() {
    local what=$1 tries
    shift
    for ((tries = 0; tries < 200; ++tries)); do
        "$@" && return 0
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

# A home of its own, so that neither the window manager nor the toolkit's file
# dialog reads or writes the settings of whoever runs the test.
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The window draws nothing with OpenGL; without the toolkit's GL integration no
# graphics driver is loaded and unloaded, so that a leak-checking build
# (SALARY_SANITIZE) reports only what leaks in this program. The D-Bus library
# keeps a buffer to the end of every Qt program on X; that one is let pass.
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP WAYLAND_DISPLAY SESSION_MANAGER QT_SCALE_FACTOR
if [[ "${LSAN_OPTIONS:-}" != *suppressions=* ]]; then
    echo "leak:libdbus-1.so" >"$scratch/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$scratch/lsan.supp"
fi

# start_screen WIDTHxHEIGHT [OPENBOX_CONFIG]: an X server of that size with its
# window manager, in place of the one before, and DISPLAY set for it. The
# server picks a free display itself and writes its number to fd 3. At 96
# dots per inch (until Xft.dpi says otherwise) Qt 5 and Qt 6 both draw the
# window at its own size, so that a test's coordinates hold for either.
start_screen() {
    stop_screen
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -dpi 96 -nolisten tcp 3>"$scratch/display" \
        2>"$scratch/xvfb.log" &
    xvfb_pid=$!
    display_known() { [ -s "$scratch/display" ]; }
    wait_for "Xvfb to start" display_known
    export DISPLAY=":$(head -n 1 "$scratch/display")"
    openbox --sm-disable ${2:+--config-file "$2"} >"$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    wm_running() { wmctrl -m >/dev/null 2>&1; }
    wait_for "the window manager" wm_running
}

# Starts the program in the background; its pid goes to $scratch/calc.pid, and
# its exit status to $scratch/calc.status when it ends.
start_program() {
    rm -f "$scratch/calc.status" "$scratch/calc.pid"
    (
        cd "$work"
        "$calc" >>"$scratch/calc.log" 2>&1 &
        echo $! >"$scratch/calc.pid"
        status=0
        wait $! || status=$?
        echo "$status" >"$scratch/calc.status"
    ) &
}
program_ended() { [ -s "$scratch/calc.status" ]; }
exit_status() { cat "$scratch/calc.status"; }

join() { # ITEM... -> the items separated by ", "
    local first=$1
    shift
    printf '%s' "$first" "${@/#/, }"
}
# The month grid, in the window's coordinates (its menu bar included): the table
# starts at 9, 63 and is 511 x 481; a 1-pixel frame, a row header 18 wide and a
# column header 22 high, then 7 columns and 12 rows that share the rest.
grid_cell() { # ROW COLUMN -> "X Y", the middle of that cell
    local row=$1 column=$2
    echo "$((9 + 1 + 18 + (2 * column + 1) * (511 - 2 - 18) / 14))" \
        "$((63 + 1 + 22 + (2 * row + 1) * (481 - 2 - 22) / 24))"
}
click_at() { xdotool mousemove --window "$1" "$3" "$4" click "$2"; } # WINDOW BUTTON X Y
# Types TEXT over the whole content of the focused field.
type_over() {
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
}
