# Shared by the benchmark scripts: builds the release `qel`, installs hyperfine when missing and makes a
# fresh data folder in a temporary directory. Sourced, not run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/release"
qel="$build/cli/qel"

build_release() {
    "$here/scripts/ensure-packages.sh"
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target qel >/dev/null
}

# The qel to measure: QEL_BENCH_QEL when set (the client-library reference is then built beside its build
# folder), else the release build, built now.
use_qel() {
    if [ -n "${QEL_BENCH_QEL:-}" ]; then
        qel="$QEL_BENCH_QEL"
        build="$(dirname "$(dirname "$qel")")"
        reference="$build/fbclient-ref"
        "$here/scripts/ensure-packages.sh"
    else
        build_release
    fi
}

# The select of the register of account 100 of the committee $1, as qel runs it.
register_sql() {
    printf '%s' "SELECT T.TRANSID, T.TRANSDATE, T.AMOUNT, T.DEBITACCOUNTID, T.CREDITACCOUNTID,
       T.REFNO, T.TRANSMEMO, N.NAME
FROM TRANSACT T LEFT JOIN NAMELIST N
ON T.FILERID=N.FILERID AND T.NAMEID=N.NAMEID
WHERE T.FILERID='$1'
AND (T.CREDITACCOUNTID=100
OR T.DEBITACCOUNTID=100)
ORDER BY T.TRANSDATE, T.TRANSID, N.NAME"
}

ensure_hyperfine() {
    if ! command -v hyperfine >/dev/null; then
        SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get update >/dev/null
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y hyperfine >/dev/null
    fi
}

# A data folder with a database brought to the current revision (the first start runs the revision steps,
# which are not what the benchmarks measure). Sets work, data and exports QEL_DATA_DIR and TEMP.
make_data_folder() {
    work="$(mktemp -d "${TMPDIR:-/tmp}/qel-bench.XXXXXX")"
    trap 'rm -rf "$work"' EXIT
    data="$work/data"
    mkdir -p "$data" "$work/tmp"
    export QEL_DATA_DIR="$data" TEMP="$work/tmp"
    "$qel" makedb "$data/qeldb.gdb" >/dev/null
    "$qel" info >/dev/null
}

# Mean seconds of the command named $2 in a hyperfine CSV export $1.
mean_of() {
    awk -F, -v name="$2" 'NR > 1 && $1 == name { print $2 }' "$1"
}

# The client-library reference program (bench/fbclient-ref.c), built into the release tree.
reference="$build/fbclient-ref"
build_reference() {
    cc -O2 -o "$reference" "$here/bench/fbclient-ref.c" -I/usr/include/firebird -lfbclient
}

ensure_time() {
    if [ ! -x /usr/bin/time ]; then
        SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get update >/dev/null
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y time >/dev/null
    fi
}

# Runs a command RUNS times (default 3) with its output thrown away and prints "wall cpu peak-MB": the shortest
# wall time, the CPU time (user + system) of that run and the largest maximum resident set size, as
# /usr/bin/time -v reports them. On a machine whose cores are shared the CPU time is the steadier figure.
measure() {
    local best="" best_cpu="" peak=0 log="$work/measure.log"
    for _ in $(seq "${RUNS:-3}"); do
        /usr/bin/time -v -o "$log" "$@" >/dev/null
        local wall cpu rss
        wall="$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s }' "$log")"
        cpu="$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$log")"
        rss="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")"
        if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best="$wall"
            best_cpu="$cpu"
        fi
        [ "$rss" -gt "$peak" ] && peak="$rss"
    done
    printf '%s %s %d\n' "$best" "$best_cpu" "$((peak / 1024))"
}
