#!/usr/bin/env bash
# Times `qel check-limits` on a candidate committee with 5,000 contributors and 100,000 transactions (made by
# limits-data.sql) against one grouped query that computes the same totals, and against the two sums and one
# limit query per name of a scan that asks for each contributor on its own (both through isql-fb, embedded).
# When the companion has `qel sample`, the same is timed on 100,000 rows of sample data.
#
# Usage: bench/limits.sh                  best of RUNS=N timings (default 3)
#   QEL_BENCH_QEL=/path/to/qel           use that companion instead of building build/release
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"
runs="${RUNS:-3}"

qel="${QEL_BENCH_QEL:-}"
if [ -z "$qel" ]; then
    build="$repo/build/release"
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target qel >/dev/null
    qel="$build/cli/qel"
fi
isql="$(command -v isql-fb || command -v isql)"

work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench-limits.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/temp"
export QEL_DATA_DIR="$work/data/" TEMP="$work/temp" TZ="${TZ:-:/etc/localtime}" ASAN_OPTIONS=detect_leaks=0
unset FIREBIRD
db="$work/data/qeldb.gdb"
"$qel" makedb "$db" >/dev/null
"$qel" info >/dev/null 2>&1
# The companion's private engine root, so that isql runs the same embedded engine on the same file.
export FIREBIRD="$work/data/firebird"
sql() { "$isql" -q -user SYSDBA "$db"; }
scalar() { printf 'SET HEADING OFF;\n%s;\n' "$1" | sql | awk 'NF {print; exit}' | sed 's/^ *//; s/ *$//'; }

echo "Making the bench committee 900-0001 (5,000 individuals, 100,000 transactions) ..."
"$isql" -q -user SYSDBA -i "$here/limits-data.sql" "$db"

# Best wall-clock and its CPU (user + system) seconds of RUNS runs of a command: "wall cpu".
best() {
    local best_wall="" best_cpu="" line wall cpu
    for _ in $(seq "$runs"); do
        line="$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1 || true; } 2>&1 | tail -1)"
        wall="$(awk '{print $1}' <<<"$line")"
        cpu="$(awk '{printf "%.3f", $2 + $3}' <<<"$line")"
        if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then
            best_wall="$wall"
            best_cpu="$cpu"
        fi
    done
    echo "$best_wall $best_cpu"
}

# The committee's window of cycle 2018 as date literals in $from and $to (start inclusive, end exclusive), by
# the committee cycle start rule: candidate committees count from the cycle their candidate year and office
# term lead to.
window_of() {
    local filer="$1" cycle=2018 type year term start
    read -r type year term < <(scalar "select O.COMMITTEETYPEID || ' ' || coalesce(O.CANDYEAR, 0) || ' ' || coalesce(C.OFFICETERM, 0) from ORGS O left join OFFCODE C on C.OFFICEID = O.CANDOFFICEID where O.FILERID = '$filer'")
    start="$cycle"
    if [ "$type" = 1 ] || [ "$type" = 9 ] || [ "$type" = 11 ]; then
        [ "$year" -gt 0 ] || year="$cycle"
        [ "$term" -gt 0 ] || term=2
        start=$(( year - year % 2 - term + 2 ))
        while [ "$start" -gt "$cycle" ]; do start=$(( start - term )); done
    fi
    from="'$(scalar "select cast(min(begindate) as date) from periods where cycle = $start")'"
    to="'$(scalar "select cast(max(enddate) as date) + 1 from periods where cycle = $cycle")'"
}

# Every contributor's total of every class in one grouped query, counted so that no row is printed.
grouped_sql() {
    local filer="$1"
    cat <<EOF
SET STATS ON;
select count(*), sum(total) from (
select T.NameID as id, sum(iif(T.CreditAccountID = 100, amount, -amount)) as total
from Transact T join Namelist N on T.Filerid=N.Filerid and T.Nameid=N.Nameid
where T.FilerID = '$filer'
and T.TransDate >= $from and T.Transdate < $to
and ((N.NameTypeID = 1 and (N.USER4 is null or N.USER4 <> 'FAM')
      and ((T.CreditAccountID = 100 and T.DebitAccountID in (210, 500))
        or (T.CreditAccountID in (210, 500) and T.DebitAccountID = 100)))
  or (N.NameTypeID = 2
      and ((T.CreditAccountID = 100 and T.DebitAccountID in (220, 500))
        or (T.CreditAccountID in (220, 500) and T.DebitAccountID = 100))))
group by T.NameID);
EOF
}

# The queries of a scan that asks for each listed name on its own: two sums and one limit query per name.
per_name_sql() {
    local filer="$1" cls condition list_condition account type ids
    echo "OUTPUT /dev/null;"
    for cls in 1 2 3; do
        case "$cls" in
        1) condition="and (N.NameTypeID = 1 and ((N.USER4 is null) or (N.USER4 <> 'FAM')))"
           list_condition="$condition"; account=210 ;;
        2) condition="and (N.NameTypeID = 2 and ((N.USER4 is null) or (N.USER4 <> 'SPAC')))"
           list_condition="$condition"; account=220 ;;
        3) condition="and (N.NameTypeID = 2 and ((N.USER4 is null) or (N.USER4 = 'SPAC')))"
           list_condition="and (N.NameTypeID = 2 and N.USER4 = 'SPAC')"; account=220 ;;
        esac
        ids="$(printf 'SET HEADING OFF;\nselect distinct N.NameId, N.Name\nfrom Transact T left join Namelist N\non T.Filerid=N.Filerid and T.Nameid=N.Nameid\nwhere T.FilerID = %s\n%s\nand (T.TransDate >= %s\nand T.Transdate < %s)\norder by N.Name;\n' \
            "'$filer'" "$list_condition" "$from" "$to" | sql | awk 'NF {print $1}')"
        echo "select distinct N.NameId, N.Name from Transact T left join Namelist N on T.Filerid=N.Filerid and T.Nameid=N.Nameid where T.FilerID = '$filer' $list_condition and (T.TransDate >= $from and T.Transdate < $to) order by N.Name;"
        for id in $ids; do
            echo "select sum(amount) from Transact T left join Namelist N on T.Filerid=N.Filerid and T.Nameid=N.Nameid where T.FilerID = '$filer' and T.NameID = $id $condition and (T.TransDate >= $from and T.Transdate < $to) and (T.CreditAccountID = 100 and (T.DebitAccountID = $account or T.DebitAccountID = 500));"
            echo "select sum(amount) from Transact T left join Namelist N on T.Filerid=N.Filerid and T.Nameid=N.Nameid where T.FilerID = '$filer' and T.NameID = $id $condition and (T.TransDate >= $from and T.Transdate < $to) and ((T.CreditAccountID = $account or T.CreditAccountID = 500) and T.DebitAccountID = 100);"
            echo "select * from Limits where Cycle = 2018 and ContributionType = $cls;"
        done
    done
}

# Recomputes the selectivity of every index of the committee tables. The engine computes it when an index
# is made (in an empty database) and not again until a restore, so a database filled since plans as if every
# index were equally selective.
refresh_statistics() {
    sql >/dev/null <<'EOF'
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE n VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('TRANSACT', 'NAMELIST', 'ORGS')
        INTO :n DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX ' || n;
END^
SET TERM ; ^
COMMIT;
EOF
}

row() { printf '  %-64s %8s s wall %8s s cpu\n' "$1" $2; }

# One timing of a command (runs=1 for the long per-name scripts).
once() { local saved="$runs" result; runs=1; result="$(best "$@")"; runs="$saved"; echo "$result"; }

# Times the scan, the grouped query and the per-name queries (the first `sample` of them when sample > 0) for
# one committee.
report() {
    local filer="$1" label="$2" sample="$3" scan grouped engine per_name statements violations
    window_of "$filer"
    "$qel" check-limits --committee "$filer" --cycle 2018 >"$work/lines.txt" 2>/dev/null || true
    violations="$(grep -c 'Limit Violation' "$work/lines.txt" || true)"
    scan="$(best "$qel" check-limits --committee "$filer" --cycle 2018)"
    grouped_sql "$filer" >"$work/grouped.sql"
    grouped="$(best "$isql" -q -user SYSDBA -i "$work/grouped.sql" "$db")"
    engine="$("$isql" -q -user SYSDBA -i "$work/grouped.sql" "$db" | awk -F'= ' '/Elapsed time/ {print $2}')"
    per_name_sql "$filer" >"$work/per-name.sql"
    statements="$(grep -c '^select' "$work/per-name.sql")"
    echo
    echo "$label"
    echo "  window $from to $to (exclusive); $(wc -l <"$work/lines.txt") lines, $violations violations"
    row "qel check-limits" "$scan"
    row "isql: one grouped query (engine alone: $engine)" "$grouped"
    if [ "$sample" -gt 0 ] && [ "$sample" -lt "$statements" ]; then
        head -n "$(( sample + 1 ))" "$work/per-name.sql" >"$work/per-name-part.sql"
        per_name="$(once "$isql" -q -user SYSDBA -i "$work/per-name-part.sql" "$db")"
        row "isql: per-name scan, first $sample of $statements statements" "$per_name"
        awk -v w="${per_name%% *}" -v n="$sample" -v t="$statements" \
            'BEGIN { printf "  %-64s %8.1f s wall (extrapolated)\n", "isql: per-name scan, all " t " statements", w * t / n }'
    else
        per_name="$(once "$isql" -q -user SYSDBA -i "$work/per-name.sql" "$db")"
        row "isql: per-name scan, $statements statements (one run)" "$per_name"
    fi
}

echo
row "qel info (the data start-up alone, best of $runs)" "$(best "$qel" info)"
report 900-0001 "Bench committee 900-0001, cycle 2018, index statistics as made (best of $runs):" 600
refresh_statistics
report 900-0001 "Bench committee 900-0001, cycle 2018, index statistics refreshed (best of $runs):" 0

if "$qel" --help 2>/dev/null | grep -q '^  sample'; then
    echo
    echo "Making sample committee 900-0002 with 100,000 transactions ..."
    "$qel" sample --committee 900-0002 --transactions 100000 >/dev/null
    refresh_statistics
    report 900-0002 "Sample committee 900-0002, cycle 2018, index statistics refreshed (best of $runs):" 0
fi
