#!/usr/bin/env bash
# The long reads beside the client library's own fetch of the same rows, on a data folder made once:
# `qel register --account 100` (text and --json) against bench/fbclient-ref.c fetching the register's select, and
# `qel schedules` (text and --json) of every transaction and of the 2018 2nd quarter, each against
# bench/fbclient-ref.c fetching, in one read-only snapshot, the selects `qel schedules` runs for that selection:
# per schedule its row select (the same columns) and, where the schedule carries running balances from before the
# period, the opening balances grouped by name; for F-3 the settlements grouped by bill and the bills. Checks that
# the reference and `qel schedules --json` read the same number of rows per schedule (F-3 lists only the bills
# still outstanding, so it may list fewer than it reads). The commands run in alternating rounds (RUNS rounds,
# default 3), so that a change in the machine's load touches all of them alike; prints the median wall and CPU
# time (user + system) of each, the largest peak memory and the ratios of the medians to the reference.
#
#   QEL_BENCH_DATA=/folder bench/reads.sh       a data folder holding sample committee 900-0001 (made with
#                                               `QEL_DATA_DIR=/folder qel sample --committee 900-0001
#                                               --transactions N --seed 1`); required
#   QEL_BENCH_QEL=/path/to/qel                  a qel already built (else build/release is built)
#   SCHEDULES=0                                 leaves the schedules out
#   REGISTER=0                                  leaves the register out
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${QEL_BENCH_DATA:-}" ]; then
    echo "QEL_BENCH_DATA=/folder is required (a data folder holding committee 900-0001)" >&2
    exit 2
fi
use_qel
build_reference
ensure_time
work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
data="$QEL_BENCH_DATA"
export QEL_DATA_DIR="$data" TEMP="$work/tmp"
"$qel" info >/dev/null
export FIREBIRD="$data/firebird"
db="$data/qeldb.gdb"
filer=900-0001
rounds="${RUNS:-3}"

register_sql="$(register_sql "$filer")"

# The schedule catalogue in the order qel writes it (by name): name, whether rows carry running balances, and the
# account pairs SOURCE:TARGET (0: any account) of its rows. F-3 has its own selects.
catalogue=(
    "A-1 1 211:100" "A-2 1 210:100" "A-3 1 221:100" "A-4 1 220:100" "A-5 1 222:100" "A-6 1 223:100"
    "A-7 1 224:100" "A-8 1 225:100" "A-9 0 200:100" "B 1 610:0" "C-1 1 300:0" "C-2 1 310:0"
    "D-1 0 100:400 100:700" "D-2 0 100:450" "D-3 0 100:410 100:461" "D-3A 0 100:460" "D-3B 0 710:100"
    "D-4 0 100:320" "D-5 0 100:300 100:310" "D-6 0 100:600" "D-7 0 100:440 100:630" "D-8a 0 100:811"
    "D-8b 0 100:812" "D-8c 0 100:810" "E 0 500:100 100:510" "F-1 0 240:100" "F-2 0 230:100 320:100" "F-3"
    "F-4 0 100:210 100:220 100:211 100:221 100:222 100:224 100:223 100:225"
)
ordinary_columns="T.TRANSDATE, T.AMOUNT, N.NAME, N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, N.ZIP, N.OCCUPATION, \
N.EMPLOYER, N.NAMETYPEID, T.FILERID, T.NAMEID, T.TRANSID, T.DEBITACCOUNTID, T.CREDITACCOUNTID, T.TRANSMEMO, \
T.BENEFIT, T.CANDIDATEID"
f3_columns="N.NAME, T.FILERID, T.TRANSID, T.NAMEID, T.TRANSDATE, T.AMOUNT, N.ADDRESS1, N.ADDRESS2, N.CITY, N.STATE, \
N.ZIP, T.TRANSMEMO"

# The account-pair condition of a schedule, as qel writes it.
pair_lines() {
    local first=1 pair source target
    for pair in "$@"; do
        [ "$first" = 1 ] || echo "OR"
        first=0
        source="${pair%%:*}" target="${pair##*:}"
        if [ "$source" != 0 ] && [ "$target" != 0 ]; then
            printf '(DEBITACCOUNTID=%s\nAND CREDITACCOUNTID=%s)\n' "$source" "$target"
        elif [ "$source" != 0 ]; then
            echo "DEBITACCOUNTID=$source"
        else
            echo "CREDITACCOUNTID=$target"
        fi
    done
}

# Fills schedule_sql (the selects, in the order qel runs them) and schedule_of (the schedule whose rows each one
# reads, empty for the grouped reads) for CYCLE_START BEGIN END (inclusive dates, mm/dd/yyyy).
schedule_selects() {
    local cycle_start="$1" begin="$2" end="$3" after entry name total pairs
    after="$(date -d "$(echo "$end" | awk -F/ '{ print $3 "-" $1 "-" $2 }') + 1 day" +%m/%d/%Y)"
    schedule_sql=() schedule_of=()
    for entry in "${catalogue[@]}"; do
        read -r name total pairs <<<"$entry"
        if [ "$name" = F-3 ]; then
            schedule_sql+=("SELECT S.MASTERTRANSID,
SUM(S.AMOUNT) AS SETTLED,
SUM(CASE WHEN S.NAMEID=D.NAMEID AND S.TRANSDATE < '$begin' THEN S.AMOUNT ELSE 0 END) AS PRIORSETTLED,
SUM(CASE WHEN S.NAMEID=D.NAMEID AND S.TRANSDATE >= '$begin' THEN S.AMOUNT ELSE 0 END) AS PERIODSETTLED
FROM TRANSACT S JOIN TRANSACT D
ON D.FILERID=S.FILERID AND D.TRANSID=S.MASTERTRANSID
WHERE S.FILERID='$filer'
AND D.DEBITACCOUNTID=400 AND D.CREDITACCOUNTID=700
AND ((S.DEBITACCOUNTID=700 AND S.CREDITACCOUNTID=400)
  OR (S.DEBITACCOUNTID=100 AND S.CREDITACCOUNTID=400))
AND S.TRANSDATE < '$after'
GROUP BY S.MASTERTRANSID")
            schedule_of+=("")
            schedule_sql+=("SELECT $f3_columns
FROM TRANSACT T LEFT JOIN NAMELIST N
ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID
WHERE T.FILERID = '$filer'
AND T.DEBITACCOUNTID=400 AND T.CREDITACCOUNTID = 700
AND T.TRANSDATE < '$after'
ORDER BY N.NAME, T.TRANSDATE")
            schedule_of+=("$name")
            continue
        fi
        # shellcheck disable=SC2086
        local condition
        condition="$(pair_lines $pairs)"
        if [ "$total" = 1 ] && [ "$(date -d "$(echo "$cycle_start" | awk -F/ '{ print $3 "-" $1 "-" $2 }')" +%s)" -lt \
            "$(date -d "$(echo "$begin" | awk -F/ '{ print $3 "-" $1 "-" $2 }')" +%s)" ]; then
            schedule_sql+=("SELECT NAMEID, SUM(AMOUNT)
FROM TRANSACT
WHERE FILERID='$filer'
AND (
$condition
) AND (TRANSDATE>='$cycle_start')
AND (TRANSDATE<'$begin')
GROUP BY NAMEID")
            schedule_of+=("")
        fi
        schedule_sql+=("SELECT $ordinary_columns
FROM TRANSACT T LEFT JOIN NAMELIST N
ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID
WHERE T.FILERID='$filer'
AND (
$condition
)
AND (T.TRANSDATE >= '$begin'
AND T.TRANSDATE < '$after')
AND T.AMOUNT <> 0.0
ORDER BY T.TRANSDATE, N.NAME, T.TRANSID")
        schedule_of+=("$name")
    done
}

# Rows per schedule as "NAME COUNT" lines: of qel's JSON on standard input, or of the reference's counts.
json_rows() {
    python3 -c 'import json, sys
for s in json.load(sys.stdin):
    print(s["Name"], len(s["rows"]))'
}
reference_rows() {
    local i=0 count
    while read -r count; do
        [ -n "${schedule_of[$i]}" ] && [ "$count" != 0 ] && echo "${schedule_of[$i]} $count"
        i=$((i + 1))
    done
}

# Compares the rows per schedule of qel and the reference for one selection; prints the totals.
check_rows() {
    local label="$1"
    shift
    "$qel" schedules --committee "$filer" "$@" --json | json_rows >"$work/qel-rows"
    "$reference" fetch "$db" "${schedule_sql[@]}" | reference_rows >"$work/ref-rows"
    local differences
    differences="$(join -a1 -a2 -e 0 -o 0,1.2,2.2 <(sort "$work/qel-rows") <(sort "$work/ref-rows") |
        awk '$2 != $3 && !($1 == "F-3" && $2 < $3)')"
    if [ -n "$differences" ]; then
        echo "$label: qel and the reference read different rows (schedule, qel, reference):" >&2
        echo "$differences" >&2
        exit 1
    fi
    echo "$label: $(awk '{ s += $2 } END { print s }' "$work/ref-rows") rows read in" \
        "$(wc -l <"$work/ref-rows") schedules, $(awk '{ s += $2 } END { print s }' "$work/qel-rows") written" \
        "(F-3: $(awk '$1 == "F-3" { print $2 }' "$work/ref-rows") bills read," \
        "$(awk '$1 == "F-3" { print $2 }' "$work/qel-rows") outstanding); ${#schedule_sql[@]} selects"
}

# Every transaction, and the 2018 2nd quarter (period 9 of cycle 2018) as qel works out its dates.
everything=(--custom --cycle-start 11/09/2016 --begin 11/09/2016 --end 12/31/2024 --filing-desc all)
quarter=(--cycle 2018 --period 9)

# labels, commands and the index of each command's reference (-1 for a reference itself)
labels=() commands=() refs=()
add() {
    labels+=("$1")
    refs+=("$2")
    shift 2
    commands+=("$(printf '%q ' "$@")")
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "${REGISTER:-1}" = 1 ]; then
    echo "register rows: $("$reference" fetch "$db" "$register_sql")"
    r=${#commands[@]}
    add "client library: the register's select" -1 "$reference" fetch "$db" "$register_sql"
    add "qel register --account 100 (text)" "$r" "$qel" register --committee "$filer" --account 100
    add "qel register --account 100 --json" "$r" "$qel" register --committee "$filer" --account 100 --json
fi
if [ "${SCHEDULES:-1}" = 1 ]; then
    # The quarter's dates as qel works them out: the period's from `qel periods`, the cycle start that of the
    # cycle's first period, checked by a custom report over those dates giving the same rows and balances.
    periods="$("$qel" periods list --cycle 2018)"
    period_dates() { awk -v id="$1" '$1 == id { for (i = 2; i <= NF; ++i) if ($(i + 1) == "-") { print $i, $(i + 2); exit } }'; }
    read -r quarter_begin quarter_end <<<"$(period_dates 9 <<<"$periods")"
    quarter_cycle_start="${QUARTER_CYCLE_START:-$(period_dates 1 <<<"$periods" | cut -d' ' -f1)}"
    if ! cmp -s <("$qel" schedules --committee "$filer" "${quarter[@]}" --json) \
        <("$qel" schedules --committee "$filer" --custom --cycle-start "$quarter_cycle_start" --begin "$quarter_begin" \
            --end "$quarter_end" --filing-desc x --json); then
        echo "the quarter is not $quarter_begin - $quarter_end of a cycle from $quarter_cycle_start" \
            "(set QUARTER_CYCLE_START)" >&2
        exit 1
    fi
    echo "2018 2nd quarter: $quarter_begin - $quarter_end, cycle from $quarter_cycle_start"
    for selection in everything quarter; do
        if [ "$selection" = everything ]; then
            schedule_selects 11/09/2016 11/09/2016 12/31/2024
            options=("${everything[@]}")
            what="every transaction"
        else
            schedule_selects "$quarter_cycle_start" "$quarter_begin" "$quarter_end"
            options=("${quarter[@]}")
            what="2018 2nd quarter"
        fi
        check_rows "$what" "${options[@]}"
        r=${#commands[@]}
        add "client library: the schedules' selects, $what" -1 "$reference" fetch "$db" "${schedule_sql[@]}"
        add "qel schedules, $what (text)" "$r" "$qel" schedules --committee "$filer" "${options[@]}"
        add "qel schedules, $what, --json" "$r" "$qel" schedules --committee "$filer" "${options[@]}" --json
    done
fi

for round in $(seq "$rounds"); do
    for i in "${!commands[@]}"; do
        log="$work/time-$i-$round.log"
        eval "/usr/bin/time -v -o '$log' ${commands[$i]} >/dev/null"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_of() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }' "$1"; }
cpu_of() { awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f\n", s }' "$1"; }
rss_of() { awk -F': ' '/Maximum resident set size/ { print int($2 / 1024) }' "$1"; }

printf '%-58s %9s %9s %8s %11s %10s\n' "work" "wall (s)" "CPU (s)" "peak MB" "wall ratio" "CPU ratio"
walls=() cpus=()
for i in "${!commands[@]}"; do
    walls[i]="$(for r in $(seq "$rounds"); do wall_of "$work/time-$i-$r.log"; done | median)"
    cpus[i]="$(for r in $(seq "$rounds"); do cpu_of "$work/time-$i-$r.log"; done | median)"
    peak="$(for r in $(seq "$rounds"); do rss_of "$work/time-$i-$r.log"; done | sort -n | tail -1)"
    ratio_wall="" ratio_cpu=""
    if [ "${refs[$i]}" -ge 0 ]; then
        ratio_wall="$(awk -v a="${walls[$i]}" -v b="${walls[${refs[$i]}]}" 'BEGIN { printf "%.2f", a / b }')"
        ratio_cpu="$(awk -v a="${cpus[$i]}" -v b="${cpus[${refs[$i]}]}" 'BEGIN { printf "%.2f", a / b }')"
    fi
    printf '%-58s %9.2f %9.2f %8d %11s %10s\n' "${labels[$i]}" "${walls[$i]}" "${cpus[$i]}" "$peak" "$ratio_wall" \
        "$ratio_cpu"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
