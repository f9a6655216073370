#!/usr/bin/env bash
# qel beside the engine's own cost, on one sample committee of TRANSACTIONS transactions (default 100,000):
# the same rows fetched through the client library alone (bench/fbclient-ref.c) and through isql-fb, for
# `qel register`, `qel schedules` over every transaction, `qel accounts` (against the grouped query it runs and
# the two per-side groupings), and `qel sample` against a prepared insert of as many rows through the client
# library, with the sample also run with the engine's default page cache (DEFAULT_CACHE=0 leaves that out).
# Prints the best wall time of RUNS runs (default 3; the sample runs once) with its CPU time, and the peak memory
# (maximum resident set size) of each. QEL_BENCH_QEL=/path/to/qel skips the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
build_reference
ensure_time
make_data_folder
transactions="${TRANSACTIONS:-100000}"
filer=900-0001
db="$data/qeldb.gdb"
# The embedded engine as the program runs it: the private Firebird root with its configuration.
export FIREBIRD="$data/firebird"

row() { printf '%-44s %9s %9s %9s\n' "$1" "$2" "$3" "$4"; }
timed() { # label, command...
    local label="$1"
    shift
    read -r wall cpu mb < <(measure "$@")
    row "$label" "$wall" "$cpu" "$mb"
}
isql_script() { # SQL -> a script file for isql-fb with the output thrown away
    local file="$work/isql-$RANDOM.sql"
    printf 'OUTPUT /dev/null;\n%s;\nOUTPUT;\nQUIT;\n' "$1" >"$file"
    echo "$file"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $transactions transactions"
row "work" "wall (s)" "CPU (s)" "peak MB"

# Sample: qel with the configured cache, qel with the engine's default cache, the client library's insert.
RUNS=1 timed "qel sample" "$qel" sample --committee "$filer" --transactions "$transactions" --seed 1
if [ "${DEFAULT_CACHE:-1}" = 1 ]; then
    default_root="$work/firebird-default-cache"
    mkdir -p "$default_root"
    for entry in "$FIREBIRD"/*; do
        [ "$(basename "$entry")" = firebird.conf ] || ln -s "$(readlink -f "$entry")" "$default_root/$(basename "$entry")"
    done
    grep -v '^DefaultDbCachePages' "$FIREBIRD/firebird.conf" >"$default_root/firebird.conf"
    FIREBIRD="$default_root" RUNS=1 timed "qel sample, default page cache" \
        "$qel" sample --committee 900-0002 --transactions "$transactions" --seed 1
fi
RUNS=1 timed "client library: prepared insert" "$reference" insert "$db" 900-0099 "$transactions"

register_sql="$(register_sql "$filer")"
echo "register rows: $("$reference" fetch "$db" "$register_sql")"
timed "qel register --account 100 --json" "$qel" register --committee "$filer" --account 100 --json
timed "qel register --account 100 (text)" "$qel" register --committee "$filer" --account 100
timed "client library: the register's select" "$reference" fetch "$db" "$register_sql"
timed "isql-fb: the register's select" isql-fb -user sysdba -q "$db" -i "$(isql_script "$register_sql")"

everything="--custom --cycle-start 11/09/2016 --begin 11/09/2016 --end 12/31/2024 --filing-desc all"
# shellcheck disable=SC2086
timed "qel schedules, every transaction, --json" "$qel" schedules --committee "$filer" $everything --json
# shellcheck disable=SC2086
timed "qel schedules, every transaction (text)" "$qel" schedules --committee "$filer" $everything
timed "qel schedules, 2018 2nd quarter, --json" "$qel" schedules --committee "$filer" --cycle 2018 --period 9 --json

grouped="select CreditAccountID, DebitAccountID, sum(Amount) from Transact where filerid='$filer'
group by CreditAccountID, DebitAccountID"
credits="select CreditAccountID, sum(Amount) from Transact where filerid='$filer' group by CreditAccountID"
debits="select DebitAccountID, sum(Amount) from Transact where filerid='$filer' group by DebitAccountID"
timed "qel accounts --json" "$qel" accounts --committee "$filer" --json
timed "qel info (start-up)" "$qel" info
timed "client library: one query by account pair" "$reference" fetch "$db" "$grouped"
timed "client library: by credit account" "$reference" fetch "$db" "$credits"
timed "client library: by debit account" "$reference" fetch "$db" "$debits"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
