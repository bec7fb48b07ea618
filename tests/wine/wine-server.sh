#!/bin/sh
# The Wine server of $WINEPREFIX for the whole test run.
#   wine-server.sh start WINESERVER WINE LOG   start it and make the prefix
#   wine-server.sh stop WINESERVER             stop it
# The server stays until stopped, so that no test starts a program just as an
# idle server is going away. What starts here goes on afterwards, so its output
# goes to LOG: it must not hold the test runner's pipe open.
set -u
case $1 in
  start)
    mkdir -p "$WINEPREFIX"
    if ! { "$2" -p && "$3" wineboot --init; } </dev/null >"$4" 2>&1; then
      cat "$4"
      exit 1
    fi
    ;;
  stop)
    # Nothing to stop when the start failed.
    "$2" -k 2>/dev/null || true
    ;;
esac
