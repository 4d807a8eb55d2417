#!/usr/bin/env bash
# Runs a command inside a virtual X display with a window manager, as a desktop would have:
# without one, JUCE's windows fail on the WM_PROTOCOLS atoms that a window manager creates.
set -euo pipefail

if [ -z "${ORVO_INSIDE_DISPLAY:-}" ]; then
    export ORVO_INSIDE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

openbox > /dev/null 2>&1 &
manager=$!
trap 'kill $manager 2> /dev/null || true' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
done

"$@"
