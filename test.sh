#!/usr/bin/env bash
# Builds everything with warnings as errors and the sanitizers, then runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/ensure-packages.sh"
"$here/scripts/check-includes.sh"
"$here/scripts/check-format.sh"
build="$here/build/test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQEL_WERROR=ON -DQEL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# With the server package installed, the data tests run once more through a Firebird server of our own.
if [ -x /usr/sbin/firebird ]; then
    server="$here/scripts/firebird-server.sh"
    if ! "$server" status >/dev/null; then
        "$server" start
        trap '"$server" stop' EXIT
    fi
    eval "$("$server" env)"
    QEL_DB_PASSWORD="$(cat "$QEL_DB_PASSWORD_FILE")"
    export QEL_TEST_SERVER QEL_DB_PASSWORD
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
