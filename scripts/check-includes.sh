#!/usr/bin/env bash
# Fails on an include that points upward in the layering (see check-includes.py).
exec python3 "$(dirname "${BASH_SOURCE[0]}")/check-includes.py" "$@"
