#!/usr/bin/env bash
# Times `qel report --pdf` for a sample committee of 100,000 transactions, for one quarter (2018 2nd Quarter
# Report) and for a custom report over every transaction, against `qel schedules --json` for the same selection
# (the same rows read, no pages drawn). Prints wall time, pages, pages per second and peak memory (maximum
# resident set size from /usr/bin/time -v) of each. RUNS=N sets the runs (default 3; the best wall time is
# shown, with the peak memory of that run); QEL_BENCH_QEL=/path/to/qel skips the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -n "${QEL_BENCH_QEL:-}" ]; then
    qel="$QEL_BENCH_QEL"
else
    build_release
fi
if [ ! -x /usr/bin/time ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update >/dev/null
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y time >/dev/null
fi
# A lock folder of its own, so that an engine stuck in another program on the machine cannot stall the timings.
export FIREBIRD_LOCK="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench-lock.XXXXXX")"
make_data_folder
trap 'rm -rf "$work" "$FIREBIRD_LOCK"' EXIT

filer=900-0001
"$qel" sample --committee "$filer" --transactions "${TRANSACTIONS:-100000}" --seed 1 >/dev/null

declare -A selections=(
    [quarter]="--cycle 2018 --period 9"
    [all]="--custom --cycle-start 11/09/2016 --begin 11/09/2016 --end 12/31/2024 --filing-desc all"
)

# Runs a command RUNS times; prints "seconds kilobytes" of the fastest run.
measure() {
    local best="" best_kb="" log="$work/time.log"
    for _ in $(seq "${RUNS:-3}"); do
        /usr/bin/time -v -o "$log" "$@" >"$work/out" 2>/dev/null
        local wall kb
        wall="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$log")"
        kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")"
        if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best="$wall"
            best_kb="$kb"
        fi
    done
    echo "$best $best_kb"
}

printf '%-8s %-22s %9s %8s %8s %10s %7s\n' "report" "command" "wall (s)" "pages" "pages/s" "peak (MB)" "rows"
for report in quarter all; do
    read -r sched_s sched_kb < <(measure "$qel" schedules --committee "$filer" ${selections[$report]} --json)
    rows="$(grep -o '"TRANSID"' "$work/out" | wc -l)"
    printf '%-8s %-22s %9.2f %8s %8s %10.0f %7s\n' "$report" "schedules --json" "$sched_s" - - \
        "$(awk -v k="$sched_kb" 'BEGIN { print k / 1024 }')" "$rows"
    pdf="$work/$report.pdf"
    read -r pdf_s pdf_kb < <(measure "$qel" report --committee "$filer" ${selections[$report]} --pdf "$pdf")
    pages="$(cat "$work/out")"
    printf '%-8s %-22s %9.2f %8s %8.1f %10.0f %7s\n' "$report" "report --pdf" "$pdf_s" "$pages" \
        "$(awk -v p="$pages" -v s="$pdf_s" 'BEGIN { print p / s }')" \
        "$(awk -v k="$pdf_kb" 'BEGIN { print k / 1024 }')" "$(du -k "$pdf" | cut -f1) KB"
done
