#!/usr/bin/env bash
# Fails when a C++ source or header of the project drifts from .clang-format; `clang-format -i FILE` mends it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
mapfile -d '' files < <(find app cli src tests tools bench -type f \( -name '*.cpp' -o -name '*.h' \) \
    -print0 2>/dev/null || true)
[ ${#files[@]} -gt 0 ] || exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/qel-format.$$; then
    grep -E '^[^ ].*: (error|warning):' /tmp/qel-format.$$ | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /' >&2
    rm -f /tmp/qel-format.$$
    exit 1
fi
rm -f /tmp/qel-format.$$
