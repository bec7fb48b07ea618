#!/usr/bin/env bash
# The main job on the bundled example data. Works on copies under the build folder.
set -euo pipefail
build=${1:-build/release}
work=${2:-build/demo}
varnel="$build/varnel"

rm -rf "$work" && mkdir -p "$work"
cp examples/S1_LH.srf examples/S1_LH_maps.smp examples/S1_LH_patches.poi "$work/"

echo "== Header report of the example surface"
"$varnel" print --to-file "$work/S1_LH.srf"

echo "== Export to GIFTI, with the curvature colours"
"$varnel" export --colors "$work/S1_LH.srf"

echo "== Header report of the exported surface"
"$varnel" print --to-file "$work/S1_LH.surf.gii"

echo "== Import of the exported surface back to SRF, with its colours and a report"
"$varnel" import --colors "$work/S1_LH.label.gii" --report "$work/S1_LH.surf.gii"

echo "== Header report of the example maps"
"$varnel" print "$work/S1_LH_maps.smp"

echo "== Export of the maps on the current surface to GIFTI"
"$varnel" export --current --type smp --surface "$work/S1_LH.srf" --smp "$work/S1_LH_maps.smp"

echo "== Import of the exported maps back to SMP, loaded onto the surface"
"$varnel" import --report --open --surface "$work/S1_LH.srf" "$work/S1_LH_maps.func.gii"

echo "== Patches of interest: report, export to GIFTI, import back with the surface's vertex count"
"$varnel" print --to-file "$work/S1_LH_patches.poi"
"$varnel" export "$work/S1_LH_patches.poi"
"$varnel" import --report --mesh "$work/S1_LH.srf" "$work/S1_LH_patches.label.gii"

echo "== Time course on the surface: its report, export to GIFTI and import back onto the surface"
cp examples/S1_LH_run1.mtc "$work/"
"$varnel" print --to-file "$work/S1_LH_run1.mtc"
"$varnel" export "$work/S1_LH_run1.mtc"
"$varnel" import --surface "$work/S1_LH.srf" --report "$work/S1_LH_run1.time.gii"

echo "== One page of the surface with its maps, patches and time course, for any browser, offline"
"$varnel" view --output "$work/S1_LH.html" "$work/S1_LH.srf" "$work/S1_LH_maps.smp" \
  "$work/S1_LH_patches.poi" "$work/S1_LH_run1.mtc"

echo "== A batch: the report of every file into one folder, the count on standard error"
"$varnel" --quiet print --to-file --no-log --output-dir "$work/reports" "$work/S1_LH.srf" "$work"/*.gii

echo "== Written:"
ls -l "$work" "$work/reports"
