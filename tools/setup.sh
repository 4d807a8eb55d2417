#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need, for Linux and for
# the Windows cross build, and lets apt fetch Debian's source packages. Idempotent.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev
    juce-modules-source fst-dev
    libmysofa-dev libmysofa1
    libfftw3-dev libfftw3-single3
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxinerama-dev
    libxrandr-dev libxcursor-dev libgl-dev libcurl4-openssl-dev libwebkit2gtk-4.0-dev libgtk-3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox x11-utils imagemagick
    # Windows x64: MinGW-w64 with POSIX threads (JUCE needs std::thread and std::mutex), zlib,
    # Wine to run the tests, pefile to read the DLLs back, dpkg-dev for apt-get source.
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
    libz-mingw-w64-dev wine wine64 python3-pefile dpkg-dev
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# The Windows libraries are built from Debian's source packages of this release: apt needs a
# deb-src line beside every deb line it already has.
sources_added=0
source_list=/etc/apt/sources.list.d/orvo-deb-src.sources
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        # Each stanza of binary packages again, for source packages.
        awk 'BEGIN { RS = "" }
             { n = split ($0, lines, "\n"); text = ""; binary = 0
               for (i = 1; i <= n; i++) {
                   if (lines[i] ~ /^Types:/) { binary = lines[i] ~ /[ \t]deb([ \t]|$)/; lines[i] = "Types: deb-src" }
                   text = text lines[i] "\n" }
               if (binary) printf "%s\n", text }' "$file"
    done | $sudo tee "$source_list" > /dev/null
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/orvo-deb-src.list > /dev/null
    fi
    sources_added=1
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ] || [ "$sources_added" -eq 1 ]; then
    $sudo apt-get update
fi
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
