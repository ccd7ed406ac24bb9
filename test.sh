#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install-deps.sh
install_deps "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --parallel "$(nproc)"
cd build
ctest --output-on-failure --timeout 300
cd ..

# Each fuzz target for ten seconds from its seed corpus: a quick look for
# bytes that crash or hang the readers, leak, or do not read back the same.
install_deps "${FUZZ_PACKAGES[@]}"
fuzz/run.sh 10

# Every suite again under AddressSanitizer and UndefinedBehaviorSanitizer; any
# report fails its suite. tests/lsan.supp lets pass what the toolkit leaks.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DSALARY_SANITIZE=ON \
    >/dev/null
cmake --build build-asan --parallel "$(nproc)"
cd build-asan
# Quiet about the suppressions used: the command-line suite reads what
# salary-record prints on its error stream.
LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout 600
