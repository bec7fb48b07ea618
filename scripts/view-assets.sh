#!/usr/bin/env bash
# Makes what the pages of `varnel view` are made of, in OUT:
#   view-assets.sh OUT
# the page template, the drawing library's browser bundle (installed from the
# npm registry at the version host/view/package-lock.json pins) and
# NOTICES.txt, the notices of every package that bundle is built from. npm's
# work folder is OUT.npm; a second run with the same lock fetches nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: view-assets.sh OUT}")
work=$out.npm
package=@niivue/niivue
bundle=$work/node_modules/$package/dist/niivue.umd.js

command -v npm >/dev/null || { echo "view-assets: npm is missing (bash scripts/install-deps.sh build)" >&2; exit 1; }
mkdir -p "$work" "$out"
cp "$root/host/view/package.json" "$root/host/view/package-lock.json" "$root/host/view/.npmrc" "$work/"
# The lock of the last install that finished, so a second run need not reinstall.
installed=$work/installed-lock.json
if ! cmp -s "$work/package-lock.json" "$installed" || [ ! -f "$bundle" ]; then
  rm -f "$installed"
  (cd "$work" && npm ci --omit=optional --omit=dev --ignore-scripts --loglevel=error)
  cp "$work/package-lock.json" "$installed"
fi
[ -f "$bundle" ] || { echo "view-assets: $package has no browser bundle at $bundle" >&2; exit 1; }
# The bundle goes inside a script element of the page, which its text must not end.
if grep -qi '</script' "$bundle"; then
  echo "view-assets: $bundle holds '</script', which would end the page's script" >&2
  exit 1
fi

node "$root/host/view/collect_notices.mjs" "$work" "$package" >"$out/NOTICES.txt.part"
cp "$bundle" "$out/niivue.js.part"
cp "$root/host/view/view_page.html" "$out/view_page.html.part"
mv -f "$out/NOTICES.txt.part" "$out/NOTICES.txt"
mv -f "$out/niivue.js.part" "$out/niivue.js"
mv -f "$out/view_page.html.part" "$out/view_page.html"
