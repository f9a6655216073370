#!/bin/sh
# Fuzzes the readers of outside files and answers with libFuzzer:
#   ./scripts/fuzz.sh [INPUTS] [TARGET...]
# INPUTS is the number of inputs each target runs (default 1000000); TARGETs are any of
#   ini backup names_import calendar update_list filing_answer pdf_check   (default: all)
# Each target keeps its corpus in build/fuzz/corpus-TARGET and puts an input that failed in build/fuzz/; inputs
# that once failed are kept in tools/fuzz/regressions/TARGET/ and run first. Runs are niced to 19, builds to 10.
# Needs clang with its fuzzer runtime; they are installed here when missing (not part of the normal build).
set -eu
cd "$(dirname "$0")/.."
inputs="${1:-1000000}"
[ $# -gt 0 ] && shift
targets="${*:-ini backup names_import calendar update_list filing_answer pdf_check}"

if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

out=build/fuzz
mkdir -p "$out/generated"
version="$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
IFS=. read -r v1 v2 v3 v4 <<EOF
$version
EOF
sed -e "s/@PROJECT_VERSION_MAJOR@/${v1:-0}/" -e "s/@PROJECT_VERSION_MINOR@/${v2:-0}/" \
    -e "s/@PROJECT_VERSION_PATCH@/${v3:-0}/" -e "s/@PROJECT_VERSION_TWEAK@/${v4:-0}/" \
    src/core/BuildInfo.h.in >"$out/generated/BuildInfo.h"

# seed FILE TEXT: a seed input of the target's corpus (printf format).
seed() {
    mkdir -p "$out/corpus-$target"
    # shellcheck disable=SC2059
    printf "$2" >"$out/corpus-$target/$1"
}

sources_of() {
    case "$1" in
        ini) echo src/core/IniFile.cpp ;;
        backup) echo src/exchange/BackupReader.cpp src/exchange/BackupFormat.cpp src/exchange/BackupColumn.cpp \
            src/core/Sql.cpp src/core/Database.cpp src/core/ClientTransaction.cpp src/core/ClientStatement.cpp src/core/IniFile.cpp src/core/ShutdownSignals.cpp src/core/TextUtils.cpp \
            src/core/TextFiles.cpp src/core/AtomicFile.cpp src/core/AppPaths.cpp "$out/moc_ShutdownSignals.cpp" ;;
        names_import) echo src/exchange/NamesImportFile.cpp src/core/TextFiles.cpp ;;
        calendar) echo src/periods/CalendarFile.cpp src/periods/CalendarRules.cpp src/core/Currency.cpp \
            src/core/TextFiles.cpp src/core/OutsideText.cpp ;;
        update_list) echo src/update/UpdateList.cpp src/core/OutsideText.cpp ;;
        filing_answer) echo src/filing/FilingAnswer.cpp src/core/OutsideText.cpp ;;
        pdf_check) echo src/filing/PdfCheck.cpp ;;
        *) echo "fuzz.sh: unknown target $1" >&2; exit 2 ;;
    esac
}

seeds_of() {
    case "$1" in
        ini)
            seed plain.ini '[General]\nLastOrg=123-4567\nSounds=1\n[db]\npath=/data/\n'
            seed crlf.ini '; note\r\n\r\n[General]\r\nLastOrg = 1\r\n[UPDATER]\r\nUpdateURL=http://x/y.ini\r\n'
            seed repeated.ini 'stray=1\n[General]\nA=1\n[db]\n[general]\nLastOrg=2\n' ;;
        backup)
            seed good.zob '!HDR\tNAME\tPROD\tVER\tDATE\r\n\tQel backup\tQEL\t10\t2018050109:00:00\r\n!ORGS\tFILERID\tNAME\tGENREPORTDATE\tGENREPORTFLAG\r\n\t123-4567\tFRIENDS OF PAT\t12/30/1899\tY\r\n!NAMELIST\tFILERID\tNAMEID\tNAME\tNAMETS\r\n\t123-4567\t1\tDOE, JANE\t05/01/2018 9:00:07\r\n!TRANSACT\tFILERID\tTRANSID\tAMOUNT\tTRANSDATE\tENTRYTIME\r\n\t123-4567\t1\t123.45\t2/1/2018\t13:05:00\r\n\t123-4567\t2\t-1e3\t02/02/2018 1:05 PM\t1:05:00.5\r\n'
            seed short.zob '!HDR\tVER\r\n\t99\r\n'
            seed cp1252.zob '!HDR\tNAME\r\n\t\223quoted\224 \351t\351\r\n!ORGS\tFILERID\r\n' ;;
        names_import)
            seed plain.txt 'TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\tPACID\r\nI\tDOE, JANE\t1 A ST\tMESA\tAZ\t85201\t\r\nP\t"FRIENDS PAC"\t2 B ST\tMESA\tAZ\t85201\t0042\r\n'
            seed parts.txt 'type\tlastname\tfirstname\tmiddlename\tsuffix\tnickname\n\tSMITH\tJOHN\tQ\tJR\tJACK\nI\t""\n'
            seed cp1252.txt 'TYPE\tNAME\nI\tM\374LLER, J\330RN\n'
            seed cr-only.txt 'TYPE\tNAME\tCITY\rI\t\033[31mRED\a\tMESA\rV\tACME \360\237\230\200 INC\tMESA\r' ;;
        calendar)
            seed good.txt '!PERIODS\tCYCLE\tPERIODID\tPERIODNAME\tBEGINDATE\tENDDATE\tBEGINFILINGDATE\tENDFILINGDATE\tSPECIALREPORT\r\nPERIODS\t2026\t1\t2025 1st Quarter Report\t01/01/2025\t03/31/2025\t04/01/2025\t04/17/2025\tN\r\nPERIODS\t2026\t2\t2025 Cumulative\t01/01/2024\t06/30/2025\t07/01/2025\t07/17/2025\tY\r\n!LIMITS\tCYCLE\tCONTRIBUTIONTYPE\tDESCRIPTION\tREVISEDDATE\tLOCALLIMIT\tSTATEWIDELIMIT\tSTATUTES\tLEGLIMIT\tTARNLEGLIMIT\tTARNSTATEWIDELIMIT\r\nLIMITS\t2026\t1\tIndividual contribution\t01/01/2024\t6750\t5500\tV.R.S. 16-905\t5500\t0\t0\r\n'
            seed cp1252-cr.txt '!PERIODS\tCYCLE\tPERIODID\tPERIODNAME\tBEGINDATE\tENDDATE\tBEGINFILINGDATE\tENDFILINGDATE\tSPECIALREPORT\rPERIODS\t2026\t1\tA\361o \223Q1\224\t01/01/2025\t03/31/2025\t04/01/2025\t04/17/2025\tN\r'
            seed nul.txt '!LIMITS\tCYCLE\tCONTRIBUTIONTYPE\tDESCRIPTION\tREVISEDDATE\tLOCALLIMIT\tSTATEWIDELIMIT\tSTATUTES\tLEGLIMIT\tTARNLEGLIMIT\tTARNSTATEWIDELIMIT\nLIMITS\t2026\t1\tA\000B\t01/01/2024\t6750\t5500\t\t5500\t0\t0\n' ;;
        update_list)
            seed list.ini '[FILES]\nZo2017VD.exe="Zo2017VD.exe",10.0.0.83,05/01/2018,09:00:00,http://example.org/u/,{app},1\nqel.chm=qel.chm,10.0.0.1,01/01/2018,00:00:00,,{temp}x,0\n'
            seed quoted.ini '[files]\na="x, y",1.2,12/31/2017,23:59:59,"http://h/""q""",{sys}\\\\,T\nb=,,,,,,\n' ;;
        filing_answer)
            seed ok.txt 'status=ok\r\nReceipt=123456\r\n'
            seed upper.txt 'STATUS=OK\nreceipt=1\nstatus=no\n'
            seed odd.txt '=\r\r\nstatus\nstatus==ok\r' ;;
        pdf_check)
            seed one-page.pdf '%%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Count 1 /Kids [3 0 R] >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\nxref\n0 4\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n0000000115 00000 n \ntrailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n162\n%%%%EOF\n' ;;
    esac
}

for target in $targets; do
    sources="$(sources_of "$target")"
    seeds_of "$target"
    if [ "$target" = backup ] || [ "$target" = calendar ]; then
        # The targets that link the data module's sources: their Qt objects' meta code.
        for header in ShutdownSignals DataModule TOptData TPurgeThread; do
            /usr/lib/qt6/libexec/moc "src/core/$header.h" -o "$out/moc_$header.cpp"
        done
        libs="$(pkg-config --libs Qt6Core Qt6Gui Qt6Sql Qt6Network) -lpcre2-8 -lfbclient"
        cflags="$(pkg-config --cflags Qt6Core Qt6Gui Qt6Sql)"
    else
        libs="$(pkg-config --libs Qt6Core)"
        cflags="$(pkg-config --cflags Qt6Core)"
    fi
    # shellcheck disable=SC2086
    nice -n 10 clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -Isrc -Isrc/core -I"$out/generated" $cflags "tools/fuzz/${target}_fuzzer.cpp" $sources $libs \
        -o "$out/${target}_fuzzer"

    regressions="tools/fuzz/regressions/$target"
    if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
        ASAN_OPTIONS=detect_leaks=0 nice -n 19 "$out/${target}_fuzzer" "$regressions"/*
    fi
    echo "fuzz.sh: $target: $inputs inputs"
    ASAN_OPTIONS=detect_leaks=0 nice -n 19 "$out/${target}_fuzzer" -runs="$inputs" -max_len=8192 \
        -artifact_prefix="$out/${target}-" "$out/corpus-$target" 2>"$out/${target}.log" ||
        { tail -40 "$out/${target}.log" >&2; exit 1; }
    tail -2 "$out/${target}.log"
done
