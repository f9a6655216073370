#!/usr/bin/env bash
# Times `qel backup` and `qel restore` of a sample committee of 100,000 transactions (with its names), beside
# gbak's own backup and restore of the same database on the embedded engine, and prints rows per second: gross
# (the whole command) and net of the start-up every command pays (`qel info`). Then, with /usr/bin/time -v, the
# best wall time of each with its CPU time (user + system), rows per second of both, and the engine's own cost of
# the writes: the client library's bare prepared insert of 100,000 transactions (bench/fbclient-ref.c) into a
# fresh copy of the database.
# RUNS=N sets the runs (default 3); QEL_BENCH_QEL=/path/to/qel uses a `qel` already built.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
ensure_hyperfine
ensure_time
mkdir -p "$(dirname "$reference")"
build_reference
make_data_folder
cp "$data/qeldb.gdb" "$work/fresh.gdb"
runs="${RUNS:-3}"

"$qel" sample --committee 900-0001 --transactions 100000 --seed 1 >/dev/null
file="$work/data.zob"
counts="$("$qel" backup "$file")"
rows="$(echo "$counts" | sed -E 's/.*: ([0-9]+) committees, ([0-9]+) names, ([0-9]+) transactions/\1 \2 \3/' |
    awk '{ print $1 + $2 + $3 }')"
echo "$counts"
echo "file: $(du -h "$file" | cut -f1), $rows rows"

export FIREBIRD="$data/firebird"
csv="$work/backup.csv"
hyperfine --style none --runs "$runs" --export-csv "$csv" \
    -n start "'$qel' info" \
    -n backup "'$qel' backup '$work/again.zob'" \
    -n restore "'$qel' restore '$file' --yes" \
    -n gbak-backup "gbak -b -user sysdba '$data/qeldb.gdb' '$work/data.fbk'" \
    --prepare "rm -f '$work/restored.gdb'" \
    -n gbak-restore "gbak -c -user sysdba '$work/data.fbk' '$work/restored.gdb'" >/dev/null

start="$(mean_of "$csv" start)"
printf '%-14s %10s %14s %14s\n' "job" "mean (s)" "rows/s" "net rows/s"
for job in backup restore gbak-backup gbak-restore; do
    s="$(mean_of "$csv" "$job")"
    net="$start"
    case "$job" in gbak-*) net=0 ;; esac
    awk -v job="$job" -v s="$s" -v start="$net" -v rows="$rows" \
        'BEGIN { printf "%-14s %10.2f %14.0f %14.0f\n", job, s, rows / s, rows / (s - start) }'
done
printf 'start-up (qel info): %.2f s; targets: backup >= 100,000 rows/s, restore >= 20,000 rows/s\n' "$start"
# The restored database holds what the backup held.
cmp <(tail -n +3 "$file") <(tail -n +3 "$work/again.zob") && echo "second backup identical but for the header time"

# Wall and CPU time of each job; the CPU figure is the steadier one on shared cores.
printf '\n%-30s %8s %8s %12s %12s\n' "job" "wall (s)" "CPU (s)" "rows/s wall" "rows/s CPU"
row() {
    local name="$1" count="$2"
    shift 2
    read -r wall cpu _ < <(measure "$@")
    awk -v job="$name" -v w="$wall" -v c="$cpu" -v n="$count" \
        'BEGIN { printf "%-30s %8.2f %8.2f %12.0f %12.0f\n", job, w, c, n / w, n / c }'
}
row "qel info (start-up)" 1 "$qel" info
row "qel backup" "$rows" "$qel" backup "$work/again.zob"
row "qel restore" "$rows" "$qel" restore "$file" --yes
row "gbak -b" "$rows" gbak -b -user sysdba "$data/qeldb.gdb" "$work/data.fbk"
rm -f "$work/restored.gdb"
RUNS=1 row "gbak -c" "$rows" gbak -c -user sysdba "$work/data.fbk" "$work/restored.gdb"
cp "$work/fresh.gdb" "$work/reference.gdb"
RUNS=1 row "client library: prepared insert" 100000 "$reference" insert "$work/reference.gdb" 900-0099 100000
