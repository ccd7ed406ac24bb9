#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the table of operations, their
# floors and targets. Usage: bench/run.sh [--with-paint] [SCALE]: SCALE
# (default 1) multiplies the rounds; --with-paint also times the layout and
# painting that window operations leave to the event loop.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install-deps.sh
install_deps "${BUILD_PACKAGES[@]}"

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSALARY_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target salary-bench >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/salary-bench" "$@"
