#!/bin/sh
# Writes a picture of every main screen, opened on the sample committee, into a folder (default: screenshots/),
# so that anyone can look at all screens after a change: the lists and entry screens, Report Selection and Report
# Setup, the Reporting Calendar, each page of Committee Properties, Filter/Sort and Electronic Filing stopped by an
# error. Uses the test build; --xvfb draws under Xvfb
# instead of Qt's offscreen platform.
#   tools/screenshots.sh [--xvfb] [FOLDER]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
platform=offscreen
if [ "${1:-}" = "--xvfb" ]; then
    platform=xcb
    shift
fi
out=$(realpath -m "${1:-$root/screenshots}")
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQEL_WERROR=ON -DQEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j2 --target tst_ui
mkdir -p "$out"
cd "$build"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=America/Phoenix ASAN_OPTIONS=detect_leaks=0
# shoot CLASS FUNCTION: runs one picture-writing test function of the window tests.
shoot() {
    if [ "$platform" = xcb ]; then
        QEL_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
            tests/tst_ui -class "$1" "$2"
    else
        QEL_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen tests/tst_ui -class "$1" "$2"
    fi
}
shoot TestScreenFit screenshots
# The first window on an empty database, with the first-start screen over it.
shoot TestFirstStart screenshot
echo "pictures in $out"
