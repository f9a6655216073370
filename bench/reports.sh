#!/usr/bin/env bash
# Times `qel summary --json` and `qel schedules --json` for sample committees of 10,000 and 100,000
# transactions, for one quarter (2018 2nd Quarter Report) and for a custom report over every transaction, and
# prints how each grows from 10,000 to 100,000, also net of the start-up that every command pays (timed as
# `qel info`); 10 is linear. QEL_BENCH_QEL=/path/to/qel skips the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
ensure_hyperfine
make_data_folder

sizes=(10000 100000)
for i in "${!sizes[@]}"; do
    "$qel" sample --committee "$(printf '900-%04d' "$((i + 1))")" --transactions "${sizes[$i]}" --seed 1 >/dev/null
done

declare -A selections=(
    [quarter]="--cycle 2018 --period 9"
    [all]="--custom --cycle-start 11/09/2016 --begin 11/09/2016 --end 12/31/2024 --filing-desc all"
)
hyperfine --style none --warmup 1 --runs "${RUNS:-5}" --export-csv "$work/info.csv" -n run "'$qel' info" >/dev/null
base="$(mean_of "$work/info.csv" run)"
printf 'start-up (qel info): %.3f s\n' "$base"
printf '%-10s %-9s %12s %12s %8s %8s %10s\n' "command" "report" "10,000 (s)" "100,000 (s)" "growth" "net" "rows@100k"
for command in summary schedules; do
    for report in quarter all; do
        means=()
        rows=0
        for i in "${!sizes[@]}"; do
            filer="$(printf '900-%04d' "$((i + 1))")"
            csv="$work/$command-$report-$filer.csv"
            hyperfine --style none --warmup 1 --runs "${RUNS:-5}" --export-csv "$csv" \
                -n run "'$qel' $command --committee $filer ${selections[$report]} --json" >/dev/null
            means+=("$(mean_of "$csv" run)")
            if [ "$command" = schedules ]; then
                rows="$("$qel" schedules --committee "$filer" ${selections[$report]} --json | grep -o '"TRANSID"' | wc -l)"
            fi
        done
        printf '%-10s %-9s %12.3f %12.3f %8.2f %8.2f %10s\n' "$command" "$report" "${means[0]}" "${means[1]}" \
            "$(awk -v a="${means[0]}" -v b="${means[1]}" 'BEGIN { print b / a }')" \
            "$(awk -v a="${means[0]}" -v b="${means[1]}" -v s="$base" 'BEGIN { print (b - s) / (a - s) }')" \
            "$([ "$command" = schedules ] && echo "$rows" || echo -)"
    done
done
