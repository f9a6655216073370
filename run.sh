#!/usr/bin/env bash
# Builds the program and starts it on its embedded database (the program makes it on its first start).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/ensure-packages.sh"
build="$here/build/release"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

data="${QEL_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Brenmoor/Qel2017}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting under xvfb-run." >&2
    exec env QEL_DATA_DIR="$data" xvfb-run -a "$build/app/Zo2017VD" "$@"
fi
exec env QEL_DATA_DIR="$data" "$build/app/Zo2017VD" "$@"
