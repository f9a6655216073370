#!/usr/bin/env bash
# Runs Debian's Firebird 3 server (package firebird3.0-server) on 127.0.0.1 from a folder of its own: its own
# configuration, security database, lock files and SYSDBA password. The system's configuration and service are
# left alone.
#
#   scripts/firebird-server.sh start|stop|status|env
#   scripts/firebird-server.sh add-user NAME DATABASE
#
#   QEL_FB_SERVER_DIR   the server's folder (default: $TMPDIR/qel-firebird-server)
#   QEL_FB_SERVER_PORT  its TCP port (default 3058)
#
# The SYSDBA password is generated at the first start into $QEL_FB_SERVER_DIR/SYSDBA.password (mode 600) and
# never printed. `env` prints, as shell assignments, the database host (QEL_TEST_SERVER="127.0.0.1/PORT") and the
# password file's path (QEL_DB_PASSWORD_FILE).
#
# `add-user NAME DATABASE` gives a treasurer a Firebird user of their own on the running server and grants it the
# rights the program needs on DATABASE (the database's path on the server, e.g. /srv/qel/qeldb.gdb): all rights on
# each table and view, EXECUTE on each procedure, USAGE on each generator and ALTER ANY TABLE (a bulk load refreshes
# the index statistics), granted to the user directly. The
# password is the first line of standard input when that is not a terminal; without one (a terminal, an empty
# input) one is generated into $QEL_FB_SERVER_DIR/NAME.password (mode 600). It is never printed nor put on a command line. For a user that
# exists already the password stays and the rights are granted again (needed when a new program version, started
# first as SYSDBA, added tables).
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

# Runs an SQL script from standard input on DATABASE through the server, as SYSDBA; the password reaches isql
# through its environment only.
sysdbaSql() {
    ISC_USER=SYSDBA ISC_PASSWORD="$(cat "$passwordFile")" isql-fb -q -bail "127.0.0.1/$port:$1"
}

# A text as an SQL string literal.
sqlText() {
    local quote="'"
    printf "'%s'" "${1//$quote/$quote$quote}"
}

addUser() {
    local name="${1:-}" database="${2:-}" password userFile="" exists
    [ -n "$name" ] && [ -n "$database" ] || die "usage: $0 add-user NAME DATABASE"
    # The program stamps rows with the user name; the tables keep 20 characters of it.
    [[ "$name" =~ ^[A-Za-z][A-Za-z0-9_]{0,19}$ ]] || die "user name $name: a letter, then up to 19 letters, digits or _"
    [ "${name^^}" != SYSDBA ] || die "SYSDBA is the server's own user"
    running && listening || die "the server is not running (start it first)"
    exists="$(printf "set heading off;\nselect count(*) from sec\$users where sec\$user_name = '%s';\n" "${name^^}" |
        sysdbaSql "$database" 2>&1)" || true
    exists="$(tr -s '[:space:]' ' ' <<<"$exists" | sed 's/^ //; s/ $//')"
    [[ "$exists" =~ ^[0-9]+$ ]] || die "cannot open $database on the server: $exists"
    if [ "$exists" = 0 ]; then
        password=""
        [ -t 0 ] || IFS= read -r password || true
        if [ -z "$password" ]; then
            userFile="$dir/$name.password"
            (
                umask 077
                openssl rand -hex 16 >"$userFile"
            )
            chmod 600 "$userFile"
            password="$(cat "$userFile")"
        fi
        printf "create user %s password %s using plugin Srp;\ncommit;\n" "$name" "$(sqlText "$password")" |
            sysdbaSql "$database" >/dev/null || die "user $name was not made"
    fi
    sysdbaSql "$database" >/dev/null <<SQL || die "rights on $database were not granted to $name"
set term ^;
execute block as
declare object_name varchar(63);
begin
  for select trim(rdb\$relation_name) from rdb\$relations where coalesce(rdb\$system_flag, 0) = 0
      into :object_name do
    execute statement 'grant all on "' || object_name || '" to user $name';
  for select trim(rdb\$procedure_name) from rdb\$procedures where coalesce(rdb\$system_flag, 0) = 0
      and rdb\$package_name is null into :object_name do
    execute statement 'grant execute on procedure "' || object_name || '" to user $name';
  for select trim(rdb\$generator_name) from rdb\$generators where coalesce(rdb\$system_flag, 0) = 0
      into :object_name do
    execute statement 'grant usage on generator "' || object_name || '" to user $name';
end^
set term ;^
grant alter any table to user $name;
commit;
SQL
    if [ -n "$userFile" ]; then
        echo "User ${name^^} added with rights on $database; its password is in $userFile"
    else
        echo "User ${name^^} has rights on $database"
    fi
}

case "${1:-}" in
start) start ;;
add-user)
    shift
    addUser "$@"
    ;;
stop) stop ;;
status) status ;;
env)
    printf 'QEL_TEST_SERVER=%q\nQEL_DB_PASSWORD_FILE=%q\n' "127.0.0.1/$port" "$passwordFile"
    ;;
*)
    echo "usage: $0 start|stop|status|env | add-user NAME DATABASE" >&2
    exit 2
    ;;
esac
