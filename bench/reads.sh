#!/usr/bin/env bash
# The long reads beside the client library's own fetch of the same rows, on a data folder made once:
# `qel register --account 100` (text and --json) against bench/fbclient-ref.c fetching the register's select, and
# `qel schedules` of every transaction (text and --json), with their peak memory. The commands run in alternating
# rounds (RUNS rounds, default 3), so that a change in the machine's load touches all of them alike; prints the
# median wall and CPU time (user + system) of each, the largest peak memory and the ratios to the reference.
#
#   QEL_BENCH_DATA=/folder bench/reads.sh       a data folder holding sample committee 900-0001 (made with
#                                               `QEL_DATA_DIR=/folder qel sample --committee 900-0001
#                                               --transactions N --seed 1`); required
#   QEL_BENCH_QEL=/path/to/qel                  a qel already built (else build/release is built)
#   SCHEDULES=0                                 leaves the schedules out
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${QEL_BENCH_DATA:-}" ]; then
    echo "QEL_BENCH_DATA=/folder is required (a data folder holding committee 900-0001)" >&2
    exit 2
fi
if [ -n "${QEL_BENCH_QEL:-}" ]; then
    qel="$QEL_BENCH_QEL"
    build="$(dirname "$(dirname "$qel")")"
    reference="$build/fbclient-ref"
else
    build_release
fi
build_reference
ensure_time
work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
data="$QEL_BENCH_DATA"
export QEL_DATA_DIR="$data" TEMP="$work/tmp"
"$qel" info >/dev/null
export FIREBIRD="$data/firebird"
db="$data/qeldb.gdb"
filer=900-0001
rounds="${RUNS:-3}"

register_sql="SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.DEBITACCOUNTID, T.CREDITACCOUNTID,
       T.REFNO, T.TRANSMEMO, N.NAME
FROM TRANSACT T LEFT JOIN NAMELIST N
ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID
WHERE T.FILERID='$filer'
AND (T.CREDITACCOUNTID=100
OR T.DEBITACCOUNTID=100)
ORDER BY T.TRANSDATE, T.TRANSID, N.NAME"
everything=(--custom --cycle-start 11/09/2016 --begin 11/09/2016 --end 12/31/2024 --filing-desc all)

labels=("client library: the register's select" "qel register --account 100 (text)"
    "qel register --account 100 --json")
commands=("$(printf '%q ' "$reference" fetch "$db" "$register_sql")"
    "$(printf '%q ' "$qel" register --committee "$filer" --account 100)"
    "$(printf '%q ' "$qel" register --committee "$filer" --account 100 --json)")
if [ "${SCHEDULES:-1}" = 1 ]; then
    labels+=("qel schedules, every transaction (text)" "qel schedules, every transaction, --json")
    commands+=("$(printf '%q ' "$qel" schedules --committee "$filer" "${everything[@]}")"
        "$(printf '%q ' "$qel" schedules --committee "$filer" "${everything[@]}" --json)")
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); register rows: $("$reference" fetch "$db" "$register_sql")"
for round in $(seq "$rounds"); do
    for i in "${!commands[@]}"; do
        log="$work/time-$i-$round.log"
        eval "/usr/bin/time -v -o '$log' ${commands[$i]} >/dev/null"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_of() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }' "$1"; }
cpu_of() { awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f\n", s }' "$1"; }
rss_of() { awk -F': ' '/Maximum resident set size/ { print int($2 / 1024) }' "$1"; }

printf '%-44s %9s %9s %8s %11s %10s\n' "work" "wall (s)" "CPU (s)" "peak MB" "wall ratio" "CPU ratio"
for i in "${!commands[@]}"; do
    wall="$(for r in $(seq "$rounds"); do wall_of "$work/time-$i-$r.log"; done | median)"
    cpu="$(for r in $(seq "$rounds"); do cpu_of "$work/time-$i-$r.log"; done | median)"
    peak="$(for r in $(seq "$rounds"); do rss_of "$work/time-$i-$r.log"; done | sort -n | tail -1)"
    if [ "$i" = 0 ]; then
        ref_wall="$wall" ref_cpu="$cpu"
    fi
    ratio_wall="" ratio_cpu=""
    if [ "$i" -le 2 ]; then
        ratio_wall="$(awk -v a="$wall" -v b="$ref_wall" 'BEGIN { printf "%.2f", a / b }')"
        ratio_cpu="$(awk -v a="$cpu" -v b="$ref_cpu" 'BEGIN { printf "%.2f", a / b }')"
    fi
    printf '%-44s %9.2f %9.2f %8d %11s %10s\n' "${labels[$i]}" "$wall" "$cpu" "$peak" "$ratio_wall" "$ratio_cpu"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
