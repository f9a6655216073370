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
