#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install-deps.sh
install_deps "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# Each stage says how long it took, so that a slow one is seen.
stage_start=$SECONDS
stage_done() {
    echo "test.sh: $1 took $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}
# The suites run side by side, two to a core: most of their time is spent
# waiting for a window, a server or a child process, and each has its own
# settings, working folder and X server.
jobs=$(($(nproc) * 2))

# The whole suite with each Qt: build/ with the default one (Qt 6, which the
# packages above install), build-qt5/ with Qt 5.
for qt in default 5; do
    if [ "$qt" = default ]; then
        build=build qt_option=()
    else
        build=build-qt$qt qt_option=(-DSALARY_QT="$qt")
    fi
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${qt_option[@]}" \
        >/dev/null
    cmake --build "$build" --parallel "$(nproc)"
    stage_done "building with Qt $qt"
    (cd "$build" && ctest --output-on-failure --timeout 300 -j "$jobs")
    stage_done "the suites with Qt $qt"
done

# Each fuzz target for ten seconds from its seed corpus: a quick look for
# bytes that crash or hang the readers, leak, or do not read back the same.
install_deps "${FUZZ_PACKAGES[@]}"
fuzz/run.sh 10
stage_done "fuzzing"

# Every suite again, with Qt 5, under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails its suite. tests/lsan.supp lets
# pass what the toolkit leaks.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSALARY_SANITIZE=ON \
    -DSALARY_QT=5 >/dev/null
cmake --build build-asan --parallel "$(nproc)"
stage_done "building with the sanitizers"
# The last stage's time is the whole run's less the time said here: CTest's
# own summary stays the last line.
echo "test.sh: $SECONDS s so far; the suites with the sanitizers follow"
cd build-asan
# Quiet about the suppressions used: the command-line suite reads what
# salary-record prints on its error stream.
LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout 600 -j "$jobs"
