#!/usr/bin/env bash
# The desktop program's register of account 100 on a sample committee of TRANSACTIONS transactions (default
# 1,000,000): the program starts offscreen with the committee remembered and its register window to reopen, as a
# treasurer's next start does; once it has opened the committee (the log line that follows), it is asked to close
# (SIGTERM, a clean close). Prints the seconds until the register was open and the program's peak memory
# (maximum resident set size from /usr/bin/time -v). QEL_BENCH_DATA=/folder reuses a data folder that already
# holds committee 900-0001 (the sample takes minutes at 1,000,000); the script then writes its settings file.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_release
cmake --build "$build" -j"$(nproc)" --target Zo2017VD >/dev/null
program="$build/app/Zo2017VD"
ensure_time
filer=900-0001
if [ -n "${QEL_BENCH_DATA:-}" ]; then
    work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    data="$QEL_BENCH_DATA"
    mkdir -p "$work/tmp"
    export QEL_DATA_DIR="$data" TEMP="$work/tmp"
else
    make_data_folder
    "$qel" sample --committee "$filer" --transactions "${TRANSACTIONS:-1000000}" --seed 1 >/dev/null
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

rows="$("$qel" register --committee "$filer" --account 100 | grep -c '^[0-9][0-9]/[0-9][0-9]/' || true)"
log_lines() { cat "$data"/log/* 2>/dev/null | grep -c 'Posting CheckforUpdates message.' || true; }
before="$(log_lines)"
start="$(date +%s.%N)"
QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time.log" "$program" >/dev/null 2>"$work/stderr.log" &
runner=$!
until [ "$(log_lines)" -gt "$before" ]; do
    if ! kill -0 "$runner" 2>/dev/null; then
        echo "the program ended before opening the committee:" >&2
        cat "$work/stderr.log" >&2
        exit 1
    fi
    sleep 0.2
done
opened="$(date +%s.%N)"
pid="$(pgrep -P "$runner" -x Zo2017VD || true)"
[ -n "$pid" ] && kill -TERM "$pid"
wait "$runner"
closed="$(date +%s.%N)"
peak="$(awk -F': ' '/Maximum resident set size/ { printf "%d", $2 / 1024 }' "$work/time.log")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
seconds="$(awk -v a="$start" -v b="$opened" 'BEGIN { printf "%.1f", b - a }')"
# The log line comes before the restored window has read its rows; the close request waits for that read.
until_closed="$(awk -v a="$start" -v b="$closed" 'BEGIN { printf "%.1f", b - a }')"
echo "register rows: $rows; opened in $seconds s; closed after $until_closed s; peak memory $peak MB"
