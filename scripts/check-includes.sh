#!/usr/bin/env bash
# Fails on an include that points upward in the layering of src/: core at the bottom, each subsystem above the
# ones it may use, the program's data module above the stores it assembles, the shell (ui) above core only,
# the screens of every subsystem (forms) above all. Folders of one level do not know each other.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here/src"

# The level of each folder; a file may include only folders of a lower level, or its own folder.
declare -A level=(
    [core]=0 [database]=1 [ledger]=2 [names]=2 [periods]=3 [program]=4
    [entry]=5 [reports]=5 [sample]=5 [filing]=6 [exchange]=6 [update]=6
    [ui]=1 [forms]=8
)
folder_of() {
    case "$1" in
        */forms/*) echo forms ;;
        *) echo "${1%%/*}" ;;
    esac
}

status=0
while IFS= read -r file; do
    from="$(folder_of "$file")"
    from_top="${file%%/*}"
    [ -n "${level[$from]+x}" ] || { echo "check-includes: $file is in a folder of no known level" >&2; status=1; continue; }
    while IFS= read -r target; do
        to="$(folder_of "$target")"
        to_top="${target%%/*}"
        [ -n "${level[$to]+x}" ] || continue
        [ "$to_top" = "$from_top" ] && [ "$to" = "$from" ] && continue
        if [ "${level[$to]}" -ge "${level[$from]}" ] && ! { [ "$from" = forms ] && [ "$to" = forms ] && [ "$to_top" = "$from_top" ]; }; then
            echo "check-includes: $file includes $target, which is not below it" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)
exit $status
