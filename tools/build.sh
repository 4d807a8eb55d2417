#!/usr/bin/env bash
# Builds the plug-ins in release mode and installs them where Linux hosts look for them; with
# --windows, cross-builds the Windows x64 plug-ins and collects them in build/windows-plugins.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh

if [ "${1:-}" = "--windows" ]; then
    tools/configure-windows.sh build/windows-release build/host-tools -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF
    cmake --build build/windows-release
    rm -rf build/windows-plugins
    cmake --install build/windows-release --prefix build/windows-plugins
    echo "The Windows plug-ins are in $PWD/build/windows-plugins"
    exit
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF
cmake --build build/release
cmake --install build/release
