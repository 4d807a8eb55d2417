#!/usr/bin/env bash
# Builds every test tree and runs all tests: the optimised tree (unit and host-level tests,
# benchmarks built and smoke-run), the ThreadSanitizer tree (engine tests), the
# AddressSanitizer tree (saved state, the VST2 interface, the plug-in window), both sanitizer
# trees the engine's thread stops and offline completion ("threads"), the clang fuzzing
# tree (a minute of coverage-guided fuzzing of every edition's saved-state reader), and the
# Windows tree (the Windows deliverables cross-built in the background while the Linux trees
# are tested, their DLLs checked, the host-level, VST2 and platform tests under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs="$(nproc)"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_BUILD_BENCH=ON
cmake --build build/test

# The Windows tree is cross-built meanwhile, at the lowest priority, on the processors that the
# Linux tests leave idle; its tests run last. The build machine's hrir_tables comes from the
# optimised tree. In a session of its own, so that it ends with this script; where Linux
# schedules sessions as groups of their own, the group's priority is lowered too.
windows_log=build/windows-build.log
setsid bash -c '{ echo 19 > /proc/self/autogroup; } 2> /dev/null || true
                nice -n 19 tools/configure-windows.sh build/windows build/test -DCMAKE_BUILD_TYPE=Release &&
                nice -n 19 cmake --build build/windows' > "$windows_log" 2>&1 &
windows_build=$!
trap 'kill -- -"$windows_build" 2> /dev/null || true' EXIT
# The host-level tests open the plug-in's window and save a screenshot to build/artifacts.
tools/with-display.sh ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_SANITIZER=thread
cmake --build build/tsan --target engine_tests thread_stop_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L "engine|threads"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVO_SANITIZER=address
cmake --build build/asan --target processor_tests vst2_abi_tests editor_tests window_tests thread_stop_tests
ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" -L "processor|vst2abi|editor|threads"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVO_SANITIZER=fuzzer -DORVO_BUILD_PLUGINS=OFF
cmake --build build/fuzz --target state_fuzzer write_seed_states
ASAN_OPTIONS="detect_leaks=0" ctest --test-dir build/fuzz --output-on-failure -L fuzz

if ! wait "$windows_build"; then
    cat "$windows_log"
    exit 1
fi
tools/with-display.sh tools/with-wine.sh build/windows/wine ctest --test-dir build/windows --output-on-failure -j "$jobs"
