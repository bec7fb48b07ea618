#!/usr/bin/env bash
# Fails when flake8 (Debian's, settings in .flake8) finds a fault or a style slip in the
# Python of python/, tests/, fuzz/ and scripts/.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -co --exclude-standard -z 'python/*.py' 'tests/*.py' 'fuzz/*.py' 'scripts/*.py' |
  xargs -0 flake8
echo "flake8: every Python file clean"
