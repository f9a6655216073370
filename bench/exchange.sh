#!/usr/bin/env bash
# Times the exports and the names import on a sample committee of 100,000 transactions (about 2,650 names):
# `qel export names`, `qel export contributors` (one grouped query), `qel export filtered`, and `qel import-names`
# of the names file into a second committee (every name added) and into the first (every name matched, kept).
# Then the names import at scale: 10,000 names into a committee that already holds 10,000 others, with its wall
# and CPU time (/usr/bin/time -v) and names per second.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_release
ensure_hyperfine
ensure_time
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

# 10,000 names into a committee holding 10,000 (each run starts from a copy of that database; the copy is timed too).
names_file() {
    awk -v word="$1" 'BEGIN {
        print "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r"
        for (i = 1; i <= 10000; ++i)
            printf "I\t%s, NAME %05d\t%d MAIN ST\tPHOENIX\tAZ\t85001\r\n", word, i, i
    }' >"$2"
}
names_file FIRST "$work/first.txt"
names_file SECOND "$work/second.txt"
cp "$work/filled.gdb" "$data/qeldb.gdb"
"$qel" sample --committee 900-0003 --transactions 1 --seed 3 >/dev/null
"$qel" import-names --committee 900-0003 "$work/first.txt" >/dev/null
cp "$data/qeldb.gdb" "$work/holding.gdb"
read -r wall cpu _ < <(measure bash -c "cp '$work/holding.gdb' '$data/qeldb.gdb' &&
    '$qel' import-names --committee 900-0003 '$work/second.txt' >/dev/null")
added="$("$qel" export names --committee 900-0003 "$work/check.txt" >/dev/null && grep -c 'Second, Name' "$work/check.txt")"
awk -v w="$wall" -v c="$cpu" -v n="$added" 'BEGIN {
    printf "import 10,000 names into 10,000: %.2f s wall, %.2f s CPU; %.0f names/s wall, %.0f names/s CPU (%d added)\n",
        w, c, n / w, n / c, n }'

# The contributors export beside the same grouped query run by isql-fb on the embedded engine, its rows sent to
# /dev/null: committee 900-0001 in the sample's newest cycle (2024: 01/01/2021 through 12/31/2024), the cycle the
# export picks. Both row counts are printed.
cp "$work/filled.gdb" "$data/qeldb.gdb"
cat >"$work/contributors.sql" <<'EOF'
SET HEADING OFF;
SELECT N.*, S.RECEIVED, S.REFUNDED, S.LASTDATE
FROM NAMELIST N INNER JOIN (
  SELECT T.NAMEID,
    SUM(CASE WHEN (T.CREDITACCOUNTID = 100 AND T.DEBITACCOUNTID IN (210, 220)) THEN T.AMOUNT ELSE 0 END) RECEIVED,
    SUM(CASE WHEN (T.CREDITACCOUNTID IN (210, 220) AND T.DEBITACCOUNTID = 100) THEN T.AMOUNT ELSE 0 END) REFUNDED,
    MAX(CASE WHEN (T.CREDITACCOUNTID = 100 AND T.DEBITACCOUNTID IN (210, 220)) THEN T.TRANSDATE END) LASTDATE
  FROM TRANSACT T
  WHERE T.FILERID = '900-0001' AND T.TRANSDATE >= '2021-01-01' AND T.TRANSDATE < '2025-01-01'
    AND ((T.CREDITACCOUNTID = 100 AND T.DEBITACCOUNTID IN (210, 220))
      OR (T.CREDITACCOUNTID IN (210, 220) AND T.DEBITACCOUNTID = 100))
  GROUP BY T.NAMEID) S ON S.NAMEID = N.NAMEID
WHERE N.FILERID = '900-0001';
EOF
read -r qwall qcpu _ < <(measure "$qel" export contributors --committee 900-0001 "$work/out-contributors.txt")
read -r iwall icpu _ < <(FIREBIRD="$data/firebird" measure isql-fb -q -user sysdba "$data/qeldb.gdb" \
    -i "$work/contributors.sql")
exported=$(($(wc -l <"$work/out-contributors.txt") - 1))
selected="$(FIREBIRD="$data/firebird" isql-fb -q -user sysdba "$data/qeldb.gdb" -i "$work/contributors.sql" |
    grep -c '^ *900-0001')"
awk -v qw="$qwall" -v qc="$qcpu" -v iw="$iwall" -v ic="$icpu" -v e="$exported" -v s="$selected" 'BEGIN {
    printf "export contributors: %.2f s wall, %.2f s CPU (%d rows); isql-fb: %.2f s wall, %.2f s CPU (%d rows); " \
        "ratio %.2f wall, %.2f CPU\n", qw, qc, e, iw, ic, s, qw / iw, qc / ic }'
