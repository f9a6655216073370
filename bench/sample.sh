#!/usr/bin/env bash
# Times `qel sample` writing 100,000 transactions (with its names and committee) into a fresh database, start-up
# of the data module included.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_release
ensure_hyperfine
make_data_folder

cp "$data/qeldb.gdb" "$work/fresh.gdb"
csv="$work/sample.csv"
hyperfine --style none --runs "${RUNS:-3}" --export-csv "$csv" \
    --prepare "cp '$work/fresh.gdb' '$data/qeldb.gdb'" \
    -n sample "'$qel' sample --committee 900-0001 --transactions 100000 --seed 1" >/dev/null
printf 'qel sample, 100,000 transactions: %.2f s (mean of %s runs)\n' "$(mean_of "$csv" sample)" "${RUNS:-3}"
