#!/bin/sh
# Starts the Wine server of $WINEPREFIX for the whole test run and makes the
# prefix, before the tests share it.
#   start-wine.sh WINESERVER WINE LOG
# The server stays until `wineserver -k`, so that no test starts a program just
# as an idle server is going away. What runs here goes on after this script, so
# its output goes to LOG: it must not hold the test runner's pipe open.
set -u
if ! { "$1" -p && "$2" wineboot --init; } </dev/null >"$3" 2>&1; then
  cat "$3"
  exit 1
fi
