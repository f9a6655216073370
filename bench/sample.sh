#!/usr/bin/env bash
# Times `qel sample` writing 100,000 transactions (with its names and committee) into a fresh database, start-up
# of the data module included, beside the client library's bare prepared insert of as many transactions into
# another fresh copy (bench/fbclient-ref.c, one transaction). The two run in alternating rounds (RUNS rounds,
# default 3), so that a change in the machine's load touches both alike; prints the median wall and CPU time
# (user + system) of each, the largest peak memory and the ratios of the medians.
#
#   TRANSACTIONS=N      how many transactions (default 100000)
#   QEL_BENCH_QEL=/path/to/qel   a qel already built (else build/release is built)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
build_reference
ensure_time
make_data_folder
export FIREBIRD="$data/firebird"
transactions="${TRANSACTIONS:-100000}"
rounds="${RUNS:-3}"

cp "$data/qeldb.gdb" "$work/fresh.gdb"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_of() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }' "$1"; }
cpu_of() { awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f\n", s }' "$1"; }
rss_of() { awk -F': ' '/Maximum resident set size/ { print int($2 / 1024) }' "$1"; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
    cp "$work/fresh.gdb" "$data/qeldb.gdb"
    /usr/bin/time -v -o "$work/time-qel-$round.log" \
        "$qel" sample --committee 900-0001 --transactions "$transactions" --seed 1 >/dev/null
    cp "$work/fresh.gdb" "$data/qeldb.gdb"
    /usr/bin/time -v -o "$work/time-ref-$round.log" \
        "$reference" insert "$data/qeldb.gdb" 900-0001 "$transactions" >/dev/null
    echo "round $round: qel sample $(wall_of "$work/time-qel-$round.log") s wall, $(cpu_of "$work/time-qel-$round.log") s" \
        "CPU; insert $(wall_of "$work/time-ref-$round.log") s wall, $(cpu_of "$work/time-ref-$round.log") s CPU;" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)"
done

printf '%-52s %9s %9s %8s\n' "work ($transactions transactions)" "wall (s)" "CPU (s)" "peak MB"
for which in ref qel; do
    wall="$(for r in $(seq "$rounds"); do wall_of "$work/time-$which-$r.log"; done | median)"
    cpu="$(for r in $(seq "$rounds"); do cpu_of "$work/time-$which-$r.log"; done | median)"
    peak="$(for r in $(seq "$rounds"); do rss_of "$work/time-$which-$r.log"; done | sort -n | tail -1)"
    label="client library: prepared insert, one transaction"
    [ "$which" = qel ] && label="qel sample"
    printf '%-52s %9.2f %9.2f %8d\n' "$label" "$wall" "$cpu" "$peak"
    eval "${which}_wall=$wall ${which}_cpu=$cpu"
done
# shellcheck disable=SC2154
printf 'ratio qel / client library: wall %.2f, CPU %.2f\n' "$(awk -v a="$qel_wall" -v b="$ref_wall" 'BEGIN { print a / b }')" \
    "$(awk -v a="$qel_cpu" -v b="$ref_cpu" 'BEGIN { print a / b }')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
