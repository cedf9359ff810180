#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build (with the
# real-window test), and a build under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# Runs one part and says how long it took, so that a slow run shows where its time went (CTest
# tells its own time, and its summary stays the last line).
part() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

part "packages" bash "$root/scripts/deps.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVAUNT_WERROR=ON >/dev/null
part "normal build" cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVAUNT_WERROR=ON \
    -DMORVAUNT_SANITIZE=ON -DMORVAUNT_BENCH=OFF >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
# Only what its tests run: the test binary and what it needs (the program, the chart's library,
# the data), not the benchmarks or the tools.
part "sanitizer build" cmake --build "$root/build-asan" -j "$jobs" --target morvaunt_tests
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
