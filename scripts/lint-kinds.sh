#!/usr/bin/env bash
# The kind lint (scripts/lint_kinds.py): each kind named and included only where it is described.
exec python3 "$(dirname "$0")/lint_kinds.py" "$@"
