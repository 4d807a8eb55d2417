#!/usr/bin/env bash
# Runs a command with a fresh 64-bit Wine prefix of its own, booted to the end first: in a prefix
# still booting, the first programs' timer messages can be lost. One Wine server, with Wine's
# services and desktop, serves every Wine program the command starts, and is ended after it.
#
#     tools/with-wine.sh <prefix> <command...>
set -euo pipefail
WINEPREFIX="$(realpath -m "$1")"
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
shift

rm -rf "$WINEPREFIX"
# Without prompts to install Wine's .NET and HTML engines, which nothing here uses.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
wineserver -w

# Wine's services and desktop live as long as the server. Started here, they hold no output of
# the command's programs open: CTest would wait for its end until its time-out.
wineserver -p
trap 'wineserver -k || true' EXIT
wineboot < /dev/null > /dev/null 2>&1
"$@"
