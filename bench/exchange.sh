#!/usr/bin/env bash
# Times the exports and the names import on a sample committee of 100,000 transactions (about 2,650 names):
# `qel export names`, `qel export contributors` (one grouped query), `qel export filtered`, and `qel import-names`
# of the names file into a second committee (every name added) and into the first (every name matched, kept).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_release
ensure_hyperfine
make_data_folder

"$qel" sample --committee 900-0001 --transactions "${TRANSACTIONS:-100000}" --seed 1 >/dev/null
"$qel" sample --committee 900-0002 --transactions 1 --seed 2 >/dev/null
"$qel" export names --committee 900-0001 "$work/names.txt" >/dev/null
cp "$data/qeldb.gdb" "$work/filled.gdb"
csv="$work/exchange.csv"
hyperfine --style none --runs "${RUNS:-3}" --export-csv "$csv" --prepare "cp '$work/filled.gdb' '$data/qeldb.gdb'" \
    -n names "'$qel' export names --committee 900-0001 '$work/out-names.txt'" \
    -n contributors "'$qel' export contributors --committee 900-0001 '$work/out-contributors.txt'" \
    -n filtered "'$qel' export filtered --committee 900-0001 --min 100 --sort CITY,NAME '$work/out-filtered.txt'" \
    -n import-new \
    "'$qel' import-names --committee 900-0002 '$work/names.txt' || true" \
    -n import-matched "'$qel' import-names --committee 900-0001 --replace none '$work/names.txt' || true" >/dev/null
rows=$(($(wc -l <"$work/names.txt") - 1))
for name in names contributors filtered import-new import-matched; do
    printf '%-16s %.2f s (mean of %s runs)\n' "$name" "$(mean_of "$csv" "$name")" "${RUNS:-3}"
done
printf 'names in the file: %s\n' "$rows"
