#!/usr/bin/env bash
# Configures a Windows x64 tree: MinGW-w64 through cmake/WindowsToolchain.cmake, the static
# libraries that tools/windows-libraries.sh builds once into its cache, and the build machine's
# own hrir_tables from a native tree (which is configured for it when it does not exist yet).
#
#     tools/configure-windows.sh <windows-tree> <native-tree> [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
tree="$1"
native="$2"
shift 2

if [ ! -f "$native/build.ninja" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF -DORVO_BUILD_PLUGINS=OFF
fi
cmake --build "$native" --target hrir_tables

extra_libraries=()
if printf '%s\n' "$@" | grep -q '^-DORVO_BUILD_BENCH=ON$'; then
    extra_libraries+=(benchmark)
fi
libraries="$(tools/windows-libraries.sh "${extra_libraries[@]}")"

cmake -S . -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake \
    -DORVO_WINDOWS_LIBRARIES="$libraries" -DORVO_HOST_HRIR_TABLES="$PWD/$native/tools/hrir_tables/hrir_tables" "$@"
