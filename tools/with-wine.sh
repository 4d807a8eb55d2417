#!/usr/bin/env bash
# Runs a command with a fresh 64-bit Wine prefix of its own, booted to the end first: in a prefix
# still booting, the first programs' timer messages can be lost. One Wine server, with Wine's
# services and desktop, serves every Wine program the command starts, and is ended after it.
#
#     tools/with-wine.sh <prefix> <command...>
set -euo pipefail
WINEPREFIX="$(realpath -m "$1")"
# Wine's own errors stay on: a program that Wine fails to start (a library it cannot load or
# initialise) otherwise ends at once with an error code and prints nothing at all.
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all,err+all
shift

rm -rf "$WINEPREFIX"
# Without prompts to install Wine's .NET and HTML engines, which nothing here uses, and without
# the errors of a prefix still being made (COM before its services run).
WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
wineserver -w

# Wine's services and desktop live as long as the server. Started here, they hold no output of
# the command's programs open: CTest would wait for its end until its time-out.
wineserver -p
trap 'wineserver -k || true' EXIT
wineboot < /dev/null > /dev/null 2>&1
"$@"
