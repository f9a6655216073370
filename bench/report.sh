#!/usr/bin/env bash
# Times `qel report --pdf` for a sample committee of 100,000 transactions, for one quarter (2018 2nd Quarter
# Report) and for a custom report over every transaction, against `qel schedules --json` for the same selection
# (the same rows read, no pages drawn). Prints wall and CPU time (user + system), pages, pages per second, peak
# memory (maximum resident set size from /usr/bin/time -v) of each and the PDF's ratio to the JSON in wall and
# CPU time. RUNS=N sets the runs (default 3; the best wall time is shown with its CPU time, and the largest
# peak); QEL_BENCH_QEL=/path/to/qel skips the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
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

ensure_time
printf '%-8s %-18s %9s %8s %8s %8s %10s %14s %7s\n' "report" "command" "wall (s)" "CPU (s)" "pages" "pages/s" \
    "peak (MB)" "ratio wall/CPU" "rows"
for report in quarter all; do
    json="$work/$report.json"
    read -r sched_s sched_cpu sched_mb < <(measure sh -c '"$@" >"$0"' "$json" "$qel" schedules --committee "$filer" \
        ${selections[$report]} --json)
    rows="$(grep -o '"TRANSID"' "$json" | wc -l)"
    printf '%-8s %-18s %9.2f %8.2f %8s %8s %10d %14s %7s\n' "$report" "schedules --json" "$sched_s" "$sched_cpu" - - \
        "$sched_mb" - "$rows"
    pdf="$work/$report.pdf"
    read -r pdf_s pdf_cpu pdf_mb < <(measure "$qel" report --committee "$filer" ${selections[$report]} --pdf "$pdf")
    pages="$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')"
    printf '%-8s %-18s %9.2f %8.2f %8s %8.1f %10d %14s %7s\n' "$report" "report --pdf" "$pdf_s" "$pdf_cpu" "$pages" \
        "$(awk -v p="$pages" -v s="$pdf_s" 'BEGIN { print p / s }')" "$pdf_mb" \
        "$(awk -v a="$pdf_s" -v b="$sched_s" -v c="$pdf_cpu" -v d="$sched_cpu" 'BEGIN { printf "%.2f/%.2f", a / b, c / d }')" \
        "$(du -k "$pdf" | cut -f1) KB"
done
