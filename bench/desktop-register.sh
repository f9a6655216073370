#!/usr/bin/env bash
# The desktop program's register of account 100 on sample committees of 100,000 and 1,000,000 transactions, beside
# the client library's fetch of the register's select (bench/fbclient-ref.c). The program starts offscreen with the
# committee remembered and its register window to reopen, as a treasurer's next start does; the window fills as the
# rows arrive and writes two lines to the program's log: when its first rows are shown and when the last row is in,
# each with the seconds since the window started reading. Once the second line is there the program is asked to
# close (SIGTERM, a clean close). Program and reference run in alternating rounds (RUNS, default 3); prints for
# each size the medians of the reference's wall time, the window's first rows and fill's end (from the window's
# start and from the program's start, by the log lines' times), the ratio of the fill to the reference,
# the largest peak memory of each (maximum resident set size from /usr/bin/time -v), the CPU time of each and the
# machine's load.
#
#   QEL_BENCH_DATA=/folder   keeps a data folder per size in /folder/N (made with `qel sample --committee
#                            900-0001 --transactions N --seed 1` when missing: minutes at 1,000,000); without it the
#                            data is made in a temporary folder and removed at the end
#   SIZES="100000 1000000"   the committee sizes
#   RUNS=3                   rounds
#   QEL_BENCH_QEL=/path/to/qel   a qel already built, with the desktop program beside it in ../app (else
#                            build/release is built)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

use_qel
[ -n "${QEL_BENCH_QEL:-}" ] || cmake --build "$build" -j"$(nproc)" --target Zo2017VD >/dev/null
program="$build/app/Zo2017VD"
build_reference
ensure_time
work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
export TEMP="$work/tmp"
folders="${QEL_BENCH_DATA:-$work/data}"
filer=900-0001
rounds="${RUNS:-3}"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_of() { awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }' "$1"; }
cpu_of() { awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f\n", s }' "$1"; }
rss_of() { awk -F': ' '/Maximum resident set size/ { print int($2 / 1024) }' "$1"; }

# The log lines the register window writes, and the seconds each gives.
first_line="Register 100 .*: first rows shown after"
end_line="Register 100 .*: [0-9]* rows read in"
count_of() { awk -v p="$1" '$0 ~ p { n++ } END { print n + 0 }' "$data"/log/* 2>/dev/null || echo 0; }
last_of() { cat "$data"/log/* 2>/dev/null | grep "$1" | tail -1; }
# The seconds since midnight of a log line's time (HH:mm:ss.zzz), or of now.
line_time() { awk '{ split($1, t, ":"); print t[1] * 3600 + t[2] * 60 + t[3] }' <<<"$1"; }
clock_time() { date +%H:%M:%S.%N | awk '{ split($1, t, ":"); print t[1] * 3600 + t[2] * 60 + t[3] }'; }
since() { awk -v a="$1" -v b="$2" 'BEGIN { d = b - a; if (d < 0) d += 86400; printf "%.2f", d }'; }

# One start of the program until its register is full; appends "first end first-from-start end-from-start peak cpu"
# to the file $1. The times from the start come from the log lines' own times (milliseconds); the log is looked at
# every 0.2 s only to know when to ask the program to close.
run_program() {
    local out="$1" log="$work/time.log" firsts ends start runner pid
    firsts="$(count_of "$first_line")"
    ends="$(count_of "$end_line")"
    start="$(clock_time)"
    QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$log" "$program" >/dev/null 2>"$work/stderr.log" &
    runner=$!
    until [ "$(count_of "$end_line")" -gt "$ends" ]; do
        if ! kill -0 "$runner" 2>/dev/null; then
            echo "the program ended before its register was full:" >&2
            cat "$work/stderr.log" >&2
            exit 1
        fi
        sleep 0.2
    done
    pid="$(pgrep -P "$runner" -x Zo2017VD || true)"
    [ -n "$pid" ] && kill -TERM "$pid"
    wait "$runner"
    local first_line_text end_line_text first end
    end_line_text="$(last_of "$end_line")"
    # A register read in one slice writes no first line.
    first_line_text="$end_line_text"
    [ "$(count_of "$first_line")" -gt "$firsts" ] && first_line_text="$(last_of "$first_line")"
    first="$(sed 's/.*shown after \([0-9.]*\) s.*/\1/; s/.*rows read in \([0-9.]*\) s.*/\1/' <<<"$first_line_text")"
    end="$(sed 's/.*rows read in \([0-9.]*\) s.*/\1/' <<<"$end_line_text")"
    echo "$first $end $(since "$start" "$(line_time "$first_line_text")") $(since "$start" "$(line_time "$end_line_text")")" \
        "$(rss_of "$log") $(cpu_of "$log")" >>"$out"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-9s %8s %10s %8s %7s %10s %9s %10s %9s %8s %7s %8s\n' "committee" "rows" "reference" "ref CPU" "ref MB" \
    "first rows" "fill end" "first (p)" "end (p)" "CPU (p)" "ratio" "peak MB"
for size in ${SIZES:-100000 1000000}; do
    data="$folders/$size"
    export QEL_DATA_DIR="$data"
    if [ ! -e "$data/qeldb.gdb" ]; then
        mkdir -p "$data"
        "$qel" makedb "$data/qeldb.gdb" >/dev/null
        "$qel" info >/dev/null
        "$qel" sample --committee "$filer" --transactions "$size" --seed 1 >/dev/null
    fi
    # The settings a treasurer who left the register open has; nothing in the way at start-up.
    cat >"$data/Zo2017VD.ini" <<EOF
[General]
LastOrg=$filer
ShowSplash=0
RestoreWindows=1
ShowCalendarNotice=0
[UPDATER]
UpdateURL=none
[Restore]
TRegisterForm0=100
EOF
    "$qel" info >/dev/null
    sql="$(register_sql "$filer")"
    rows="$(FIREBIRD="$data/firebird" "$reference" fetch "$data/qeldb.gdb" "$sql")"
    : >"$work/program-$size"
    : >"$work/reference-$size"
    for _ in $(seq "$rounds"); do
        FIREBIRD="$data/firebird" /usr/bin/time -v -o "$work/ref.log" "$reference" fetch "$data/qeldb.gdb" "$sql" \
            >/dev/null
        echo "$(wall_of "$work/ref.log") $(rss_of "$work/ref.log") $(cpu_of "$work/ref.log")" >>"$work/reference-$size"
        run_program "$work/program-$size"
    done
    column() { awk -v c="$2" '{ print $c }' "$1" | median; }
    largest() { awk -v c="$2" '{ print $c }' "$1" | sort -n | tail -1; }
    reference_wall="$(column "$work/reference-$size" 1)"
    fill_end="$(column "$work/program-$size" 2)"
    printf '%-9s %8s %9.2fs %7.2fs %7s %9.2fs %8.2fs %9.2fs %8.2fs %7.2fs %7.2f %8s\n' "$size" "$rows" \
        "$reference_wall" "$(column "$work/reference-$size" 3)" "$(largest "$work/reference-$size" 2)" \
        "$(column "$work/program-$size" 1)" "$fill_end" "$(column "$work/program-$size" 3)" \
        "$(column "$work/program-$size" 4)" "$(column "$work/program-$size" 6)" \
        "$(awk -v a="$fill_end" -v b="$reference_wall" 'BEGIN { printf "%.2f", a / b }')" \
        "$(largest "$work/program-$size" 5)"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first rows / fill end: seconds from the window's start of reading (the program's log);"
echo "(p): the program from its start (the times of the log lines), the CPU time (user + system)"
echo "with its start-up and close; ratio: fill end / reference, both wall times"
