#!/usr/bin/env bash
# Installs a build into a scratch root and starts the installed companion as ordinary users, the way a new user
# of an installed package would: no database, no folders of the program yet, and an engine lock folder
# (/tmp/firebird) that belongs to someone else. Each user's first command makes a database of their own; four
# first starts at once all succeed. Needs root (to install and to switch users): exits 77 (skipped) otherwise.
set -euo pipefail
build="${1:?usage: check-user-install.sh BUILD_DIR}"
if [ "$(id -u)" != 0 ] || ! command -v runuser >/dev/null; then
    echo "check-user-install: skipped, needs root and runuser to start programs as other users"
    exit 77
fi
scratch="$(mktemp -d)"
made_lock=""
cleanup() {
    rm -rf "$scratch"
    [ -z "$made_lock" ] || rmdir /tmp/firebird 2>/dev/null || true
}
trap cleanup EXIT
chmod 755 "$scratch"
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
qel="$scratch/root/usr/bin/qel"
# The revision a new database reaches: the program's current one.
revision="$(sed -n 's/.*CurrentRevision = \([0-9]*\);.*/\1/p' "$(dirname "$0")/../src/database/SchemaRevisions.h")"
[ -x "$qel" ] || { echo "check-user-install: $qel was not installed" >&2; exit 1; }

# The engine's shared lock folder, owned by another user as a system server or another user leaves it.
if [ ! -e /tmp/firebird ]; then
    mkdir -m 700 /tmp/firebird
    made_lock=1
fi

status=0
run_as() { # user home command...
    local user="$1" home="$2"
    shift 2
    runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        ASAN_OPTIONS=detect_leaks=0 "$@"
}
for user in nobody daemon; do
    home="$scratch/home-$user"
    mkdir -p "$home"
    chown "$user" "$home"
    data="$home/.local/share/Brenmoor/Qel2017"
    pids=()
    for i in 1 2 3 4; do
        run_as "$user" "$home" "$qel" info >"$scratch/$user.$i.out" 2>&1 &
        pids+=($!)
    done
    for i in 1 2 3 4; do
        if ! wait "${pids[$((i - 1))]}"; then
            echo "check-user-install: first start $i of $user failed:" >&2
            cat "$scratch/$user.$i.out" >&2
            status=1
        elif ! grep -q "Revision:      $revision\$" "$scratch/$user.$i.out"; then
            echo "check-user-install: first start $i of $user did not reach revision $revision:" >&2
            cat "$scratch/$user.$i.out" >&2
            status=1
        fi
    done
    if [ ! -f "$data/qeldb.gdb" ] || [ "$(stat -c %U "$data/qeldb.gdb")" != "$user" ]; then
        echo "check-user-install: $user has no database of their own in $data" >&2
        status=1
    fi
done
exit $status
