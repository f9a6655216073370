#!/usr/bin/env bash
# Times `qel register --account 100 --json` against the engine's own bare select of the same rows (same columns,
# join and order, through isql-fb on the embedded engine, output thrown away), for committees of 10,000 and
# 100,000 sample transactions, and prints the ratio for each size.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_release
ensure_hyperfine
make_data_folder

sizes=(10000 100000)
for i in "${!sizes[@]}"; do
    "$qel" sample --committee "$(printf '900-%04d' "$((i + 1))")" --transactions "${sizes[$i]}" --seed 1 >/dev/null
done

# The embedded engine as the program runs it: the private Firebird root the program made in the data folder.
export FIREBIRD="$data/firebird"
printf '%-12s %12s %12s %8s %8s\n' "rows" "qel (s)" "isql (s)" "ratio" "rows out"
for i in "${!sizes[@]}"; do
    filer="$(printf '900-%04d' "$((i + 1))")"
    sql="$work/register-$filer.sql"
    cat >"$sql" <<SQL
OUTPUT /dev/null;
$(register_sql "$filer");
OUTPUT;
QUIT;
SQL
    rows="$("$qel" register --account 100 --committee "$filer" --json | grep -o '"transid"' | wc -l)"
    csv="$work/register-$filer.csv"
    hyperfine --style none --warmup 2 --runs 10 --export-csv "$csv" \
        -n qel "'$qel' register --account 100 --committee $filer --json" \
        -n isql "isql-fb -user sysdba -q '$data/qeldb.gdb' -i '$sql'" >/dev/null
    q="$(mean_of "$csv" qel)"
    s="$(mean_of "$csv" isql)"
    printf '%-12s %12.3f %12.3f %8.2f %8s\n' "${sizes[$i]}" "$q" "$s" "$(awk -v a="$q" -v b="$s" 'BEGIN { print a / b }')" "$rows"
done
