#!/usr/bin/env bash
# Builds the plug-ins in release mode and installs them where Linux hosts look for them.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVO_BUILD_TESTS=OFF
cmake --build build/release
cmake --install build/release
