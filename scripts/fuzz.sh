#!/bin/sh
# Fuzzes the settings-file reader with libFuzzer: ./scripts/fuzz.sh [SECONDS] (default 60).
# Needs clang with its fuzzer runtime; they are installed here when missing (not part of the normal build).
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"

if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

out=build/fuzz
mkdir -p "$out/corpus-ini"
# Seeds: the shapes a settings file takes.
printf '[General]\nLastOrg=123-4567\nSounds=1\n[db]\npath=/data/\n' >"$out/corpus-ini/plain.ini"
printf '; note\r\n\r\n[General]\r\nLastOrg = 1\r\n[UPDATER]\r\nUpdateURL=http://x/y.ini\r\n' >"$out/corpus-ini/crlf.ini"
printf 'stray=1\n[General]\nA=1\n[db]\n[general]\nLastOrg=2\n' >"$out/corpus-ini/repeated.ini"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc $(pkg-config --cflags Qt6Core) \
    tools/fuzz/ini_fuzzer.cpp src/core/IniFile.cpp \
    $(pkg-config --libs Qt6Core) -o "$out/ini_fuzzer"

ASAN_OPTIONS=detect_leaks=0 "$out/ini_fuzzer" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$out/" "$out/corpus-ini"
