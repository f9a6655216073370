#!/usr/bin/env bash
# Runs Debian's Firebird 3 server (package firebird3.0-server) on 127.0.0.1 from a folder of its own: its own
# configuration, security database, lock files and SYSDBA password. The system's configuration and service are
# left alone.
#
#   scripts/firebird-server.sh start|stop|status|env
#
#   QEL_FB_SERVER_DIR   the server's folder (default: $TMPDIR/qel-firebird-server)
#   QEL_FB_SERVER_PORT  its TCP port (default 3058)
#
# The SYSDBA password is generated at the first start into $QEL_FB_SERVER_DIR/SYSDBA.password (mode 600) and
# never printed. `env` prints, as shell assignments, the database host (QEL_TEST_SERVER="127.0.0.1/PORT") and the
# password file's path (QEL_DB_PASSWORD_FILE).
set -euo pipefail

dir="${QEL_FB_SERVER_DIR:-${TMPDIR:-/tmp}/qel-firebird-server}"
port="${QEL_FB_SERVER_PORT:-3058}"
server=/usr/sbin/firebird
root="$dir/root"
lock="$dir/lock"
security="$dir/security3.fdb"
passwordFile="$dir/SYSDBA.password"
pidFile="$dir/firebird.pid"

die() {
    echo "firebird-server: $*" >&2
    exit 2
}

systemRoot() {
    local conf
    for conf in /usr/lib/*/firebird/3.0/firebird.conf; do
        [ -e "$conf" ] && { dirname "$conf"; return; }
    done
    die "the Firebird 3 engine is not installed (firebird3.0-server-core)"
}

running() {
    [ -f "$pidFile" ] && kill -0 "$(cat "$pidFile")" 2>/dev/null
}

listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

# The engine's files by link, with a configuration of our own.
makeRoot() {
    local system entry
    system="$(systemRoot)"
    mkdir -p "$root" "$lock"
    for entry in "$system"/*; do
        case "$(basename "$entry")" in
        firebird.conf | databases.conf) ;;
        *) ln -sfn "$entry" "$root/$(basename "$entry")" ;;
        esac
    done
    cat >"$root/firebird.conf" <<EOF
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $security
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
EOF
    cat >"$root/databases.conf" <<EOF
security.db = $security
EOF
}

engineEnv() {
    export FIREBIRD="$root" FIREBIRD_LOCK="$lock" FIREBIRD_TMP="$dir/tmp"
    mkdir -p "$dir/tmp"
}

# A security database from the server package's script, with SYSDBA's password set (embedded, before the
# server runs).
makeSecurityDatabase() {
    local sql=/usr/share/firebird/3.0/security.sql password
    [ -f "$sql" ] || die "$sql is missing (package firebird3.0-server)"
    rm -f "$security"
    echo "create database '$security';" | isql-fb -q -user SYSDBA >/dev/null
    isql-fb -q -user SYSDBA -i "$sql" "$security" >/dev/null
    (
        umask 077
        openssl rand -hex 16 >"$passwordFile.new"
    )
    chmod 600 "$passwordFile.new"
    password="$(cat "$passwordFile.new")"
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" |
        isql-fb -q -user SYSDBA "$security" >/dev/null
    mv "$passwordFile.new" "$passwordFile"
}

start() {
    [ -x "$server" ] || die "$server is missing (package firebird3.0-server)"
    if running; then
        echo "Firebird server running on 127.0.0.1/$port (folder $dir)"
        return
    fi
    listening && die "port $port is taken by another program"
    mkdir -p "$dir"
    chmod 700 "$dir"
    makeRoot
    engineEnv
    [ -f "$security" ] && [ -f "$passwordFile" ] || makeSecurityDatabase
    chmod 600 "$passwordFile"
    setsid "$server" >"$dir/server.out" 2>&1 </dev/null &
    echo $! >"$pidFile"
    local i
    for i in $(seq 1 100); do
        listening && break
        running || die "the server ended at start: $(tail -n 5 "$dir/server.out")"
        sleep 0.1
    done
    listening || die "the server does not answer on port $port"
    echo "Firebird server running on 127.0.0.1/$port (folder $dir)"
}

stop() {
    if ! running; then
        rm -f "$pidFile"
        echo "Firebird server not running"
        return
    fi
    local pid i
    pid="$(cat "$pidFile")"
    kill "$pid"
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
    rm -f "$pidFile"
    echo "Firebird server stopped"
}

status() {
    if running && listening; then
        echo "Firebird server running on 127.0.0.1/$port (folder $dir)"
    else
        echo "Firebird server not running"
        return 1
    fi
}

case "${1:-}" in
start) start ;;
stop) stop ;;
status) status ;;
env)
    printf 'QEL_TEST_SERVER=%q\nQEL_DB_PASSWORD_FILE=%q\n' "127.0.0.1/$port" "$passwordFile"
    ;;
*)
    echo "usage: $0 start|stop|status|env" >&2
    exit 2
    ;;
esac
