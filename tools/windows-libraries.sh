#!/usr/bin/env bash
# Cross-builds, as static Windows x64 libraries, what the Windows build links and Debian has no
# MinGW build of: FFTW (single precision), libpng and libjpeg-turbo from Debian's own source
# packages, GoogleTest from /usr/src/googletest, and with "benchmark" Google Benchmark too.
#
# Each library is installed into a folder of its own in a cache outside the clone, named after
# its package and version (and this script's recipe), and built only when that folder is
# missing or unfinished. Prints the folders as a CMake list (ORVO_WINDOWS_LIBRARIES of the toolchain file).
#
#     tools/windows-libraries.sh [benchmark]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

triple=x86_64-w64-mingw32
compiler="$($triple-gcc-posix -dumpversion)"
recipe="$(sha256sum "$0" | cut -c1-12)"
cache="${ORVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvo/windows-libraries}/gcc-$compiler-$recipe"
jobs="$(nproc)"
mkdir -p "$cache"

# Written last into a library's folder: the folder is complete.
finished=.orvo-finished

# One build at a time in this cache, also across clones.
exec 9> "$cache/.lock"
flock 9

cmake_build() # source-dir prefix [cmake options...]
{
    local source="$1" prefix="$2"
    shift 2
    cmake -S "$source" -B "$source/orvo-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WindowsToolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$source/orvo-build" -j "$jobs" &&
        cmake --install "$source/orvo-build"
}

build_fftw3() # source-dir prefix
{
    # Single precision (fftw3f, as on Linux), with SSE, SSE2 and AVX codelets chosen at run time:
    # its own configure script compiles only those codelets for those instruction sets. MinGW has
    # no aligned malloc that FFTW knows, hence its own; the flags are FFTW's without -mtune=native.
    (cd "$1" &&
        ./configure --host=$triple CC=$triple-gcc-posix CFLAGS="-O3 -fomit-frame-pointer -fstrict-aliasing" \
            --prefix="$2" --enable-single --enable-sse --enable-sse2 --enable-avx --with-our-malloc \
            --disable-shared --enable-static --disable-fortran --disable-doc &&
        make -j "$jobs" &&
        make install)
}

build_libpng1.6() # source-dir prefix
{
    cmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
}

build_libjpeg-turbo() # source-dir prefix
{
    cmake_build "$1" "$2" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF || return
    # As Debian installs it: JUCE's loader asks for libjpeg's internals.
    cp "$1/jpegint.h" "$2/include/" || return
    # JUCE includes jpeglib.h inside a namespace of its own after <windows.h>, whose boolean
    # makes the Windows jconfig.h skip its own: declare it there always.
    sed -i -e '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#/d}' "$2/include/jconfig.h" || return
    grep -q '^typedef unsigned char boolean;' "$2/include/jconfig.h"
}

build_benchmark() # source-dir prefix
{
    # Debian's source takes its version from GIT_VERSION; 0.0.0 stands for the project's own.
    cmake_build "$1" "$2" -DGIT_VERSION=0.0.0 -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON
}

# Debian's versions of a source package, newest first.
versions_of() # package
{
    local sorted=() version i
    for version in $(apt-cache showsrc "$1" 2> /dev/null | awk '/^Version:/ { print $2 }' | sort -u); do
        i=${#sorted[@]}
        sorted+=("$version")
        while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i - 1]}" lt "$version"; do
            sorted[i]="${sorted[i - 1]}"
            sorted[i - 1]="$version"
            i=$((i - 1))
        done
    done
    printf '%s\n' "${sorted[@]}"
}

# Builds the newest version of a Debian source package that the archive still serves, unless
# its folder is there; prints the folder.
from_source_package() # package
{
    local package="$1" version prefix work
    for version in $(versions_of "$package"); do
        prefix="$cache/${package}_${version#*:}"
        if [ -e "$prefix/$finished" ]; then
            echo "$prefix"
            return
        fi
        work="$(mktemp -d "$cache/.work.XXXXXX")"
        if (cd "$work" && apt-get source -qq "$package=$version" > "$work/fetch.log" 2>&1); then
            echo "Cross-building $package $version for Windows into $prefix" >&2
            rm -rf "$prefix"
            if ! "build_$package" "$(find "$work" -mindepth 1 -maxdepth 1 -type d)" "$prefix" > "$work/build.log" 2>&1; then
                tail -n 40 "$work/build.log" >&2
                echo "Cross-building $package $version failed; the whole log is $work/build.log" >&2
                exit 1
            fi
            touch "$prefix/$finished"
            rm -rf "$work"
            echo "$prefix"
            return
        fi
        echo "The archive does not serve $package $version; trying an older one" >&2
        rm -rf "$work"
    done
    echo "No version of the source package $package could be fetched (is there a deb-src line? see tools/setup.sh)" >&2
    exit 1
}

# GoogleTest's sources as Debian installs them.
googletest()
{
    local version prefix work
    version="$(dpkg-query -W -f='${Version}' googletest)"
    prefix="$cache/googletest_$version"
    if [ ! -e "$prefix/$finished" ]; then
        echo "Cross-building GoogleTest $version for Windows into $prefix" >&2
        work="$(mktemp -d "$cache/.work.XXXXXX")"
        cp -r /usr/src/googletest "$work/source"
        rm -rf "$prefix"
        if ! cmake_build "$work/source" "$prefix" -DINSTALL_GTEST=ON > "$work/build.log" 2>&1; then
            tail -n 40 "$work/build.log" >&2
            exit 1
        fi
        touch "$prefix/$finished"
        rm -rf "$work"
    fi
    echo "$prefix"
}

rm -rf "$cache"/.work.*
folders=()
for library in fftw3 libpng1.6 libjpeg-turbo googletest "$@"; do
    case "$library" in
        googletest) folder="$(googletest)" ;;
        fftw3 | libpng1.6 | libjpeg-turbo | benchmark) folder="$(from_source_package "$library")" ;;
        *) echo "Unknown library '$library'" >&2; exit 1 ;;
    esac
    folders+=("$folder")
done
(IFS=';'; echo "${folders[*]}")
