#!/usr/bin/env bash
# Times the register of account 100 (`qel register --account 100 --json`) and a period summary (`qel summary
# --cycle 2018 --period 9 --json`) of a sample committee of 100,000 transactions, on the embedded engine and
# through a Firebird server on 127.0.0.1 (scripts/firebird-server.sh, a folder and port of its own), in the same
# run on the same database file. Prints the means and the server's cost relative to the embedded engine.
# RUNS=N (default 10), TRANSACTIONS=N (default 100000), QEL_BENCH_PORT (default 3059); QEL_BENCH_QEL=/path/to/qel
# skips the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
ensure_hyperfine
make_data_folder

filer=900-0001
"$qel" sample --committee "$filer" --transactions "${TRANSACTIONS:-100000}" --seed 1 >/dev/null

# The server gets a copy of the same file, and a data folder whose settings point at it.
export QEL_FB_SERVER_DIR="$work/server" QEL_FB_SERVER_PORT="${QEL_BENCH_PORT:-3059}"
server="$here/scripts/firebird-server.sh"
"$server" start >/dev/null
trap '"$server" stop >/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/served" "$work/data-server"
cp "$data/qeldb.gdb" "$work/served/qeldb.gdb"
printf '[db]\npath=127.0.0.1/%s:%s/\n' "$QEL_FB_SERVER_PORT" "$work/served" >"$work/data-server/Zo2017VD.ini"
QEL_DB_PASSWORD="$(cat "$QEL_FB_SERVER_DIR/SYSDBA.password")"
export QEL_DB_PASSWORD
QEL_DATA_DIR="$work/data-server" "$qel" info >/dev/null

runs="${RUNS:-10}"
declare -A jobs=(
    [register]="register --account 100 --committee $filer --json"
    [summary]="summary --cycle 2018 --period 9 --committee $filer --json"
)
printf '%-10s %14s %14s %8s\n' "job" "embedded (s)" "server (s)" "ratio"
for job in register summary; do
    csv="$work/$job.csv"
    hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$csv" \
        -n embedded "QEL_DATA_DIR='$data' '$qel' ${jobs[$job]} >/dev/null" \
        -n server "QEL_DATA_DIR='$work/data-server' '$qel' ${jobs[$job]} >/dev/null" >/dev/null
    e="$(mean_of "$csv" embedded)"
    s="$(mean_of "$csv" server)"
    printf '%-10s %14.3f %14.3f %8.2f\n' "$job" "$e" "$s" "$(awk -v a="$s" -v b="$e" 'BEGIN { print a / b }')"
done
