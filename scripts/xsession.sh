# Sourced by the scripts that photograph the program: builds it in Release
# (build-screenshot/), and gives them a scratch folder that goes at exit, a
# poll with a time limit, and an X server of their own (Xvfb, with openbox
# for the title bars) in a home of its own.
#
# Sets: build, scratch, calc_pid (the caller's program, stopped at exit).
# SALARY_QT=5 or 6 in the environment builds with that Qt, in
# build-screenshot-qt5/ or build-screenshot-qt6/.

. scripts/install-deps.sh
install_deps "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" imagemagick

build="$PWD/build-screenshot${SALARY_QT:+-qt$SALARY_QT}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF ${SALARY_QT:+-DSALARY_QT=$SALARY_QT} \
    >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target salary-calc salary-record >/dev/null

scratch=$(mktemp -d)
xvfb_pid=
wm_pid=
calc_pid=
cleanup() {
    [ -z "$calc_pid" ] || kill "$calc_pid" 2>/dev/null || true
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds, for at most 20 s.
wait_for() {
    local what=$1 tries
    shift
    for ((tries = 0; tries < 200; ++tries)); do
        "$@" && return 0
        sleep 0.1
    done
    echo "screenshot: timed out waiting for $what" >&2
    exit 1
}

join() { # ITEM... -> the items separated by ", "
    local first=$1
    shift
    printf '%s' "$first" "${@/#/, }"
}

# start_x_session WIDTHxHEIGHT: the X server and its window manager, with
# DISPLAY set for what follows.
start_x_session() {
    export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
    unset QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY

    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb_pid=$!
    display_known() { [ -s "$scratch/display" ]; }
    wait_for "Xvfb to start" display_known
    export DISPLAY=":$(head -n 1 "$scratch/display")"
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wm_running() { wmctrl -m >/dev/null 2>&1; }
    wait_for "the window manager" wm_running
}
