#!/usr/bin/env bash
# The main job on the bundled example data. Works on copies under the build folder.
set -euo pipefail
build=${1:-build/release}
work=${2:-build/demo}
varnel="$build/varnel"

rm -rf "$work" && mkdir -p "$work"
cp examples/S1_LH.srf "$work/"

echo "== Header report of the example surface"
"$varnel" print --to-file "$work/S1_LH.srf"
echo "== Report file: $work/S1_LH_info.txt"
