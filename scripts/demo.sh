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

echo "== Export to GIFTI, with the curvature colours"
"$varnel" export --colors "$work/S1_LH.srf"

echo "== Header report of the exported surface"
"$varnel" print --to-file "$work/S1_LH.surf.gii"

echo "== Import of the exported surface back to SRF, with its colours and a report"
"$varnel" import --colors "$work/S1_LH.label.gii" --report "$work/S1_LH.surf.gii"

echo "== Time course on the surface: its report, export to GIFTI and import back onto the surface"
cp examples/S1_LH_run1.mtc "$work/"
"$varnel" print --to-file "$work/S1_LH_run1.mtc"
"$varnel" export "$work/S1_LH_run1.mtc"
"$varnel" import --surface "$work/S1_LH.srf" --report "$work/S1_LH_run1.time.gii"

echo "== Written:"
ls -l "$work"
