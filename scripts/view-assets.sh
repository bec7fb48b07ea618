#!/usr/bin/env bash
# Makes what the pages of `varnel view` are made of, in OUT:
#   view-assets.sh OUT
# the page template, the drawing library's browser bundle and NOTICES.txt, the
# notices of every package that bundle is built from. The packages are those
# host/view/library-packages.txt lists, fetched from the npm registry at their
# versions, each checked against its recorded sha512 before it is unpacked; no
# script of theirs runs. npm's work folder is OUT.npm; a second run with the
# same list fetches nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: view-assets.sh OUT}")
work=$out.npm
list=$root/host/view/library-packages.txt
package=@niivue/niivue
bundle=$work/node_modules/$package/dist/niivue.umd.js

command -v npm >/dev/null || { echo "view-assets: npm is missing (bash scripts/install-deps.sh build)" >&2; exit 1; }
mkdir -p "$work/tarballs" "$out"
# The list of the last unpacking that finished, so a second run need not fetch.
unpacked=$work/unpacked-list.txt
if ! cmp -s "$list" "$unpacked" || [ ! -f "$bundle" ]; then
  rm -rf "$unpacked" "$work/node_modules"
  grep -v '^#' "$list" | while read -r name version integrity; do
    [ -n "$name" ] || continue
    tarball=$work/tarballs/$(printf '%s' "$name" | tr -d @ | tr / -)-$version.tgz
    if [ ! -f "$tarball" ]; then
      (cd "$work/tarballs" && npm pack --silent --ignore-scripts "$name@$version" >/dev/null)
    fi
    got=$(node -e 'const c = require("crypto"), fs = require("fs");
      process.stdout.write("sha512-" + c.createHash("sha512").update(fs.readFileSync(process.argv[1])).digest("base64"));' "$tarball")
    if [ "$got" != "$integrity" ]; then
      rm -f "$tarball"
      echo "view-assets: $name@$version is not the package recorded in $list ($got)" >&2
      exit 1
    fi
    mkdir -p "$work/node_modules/$name"
    tar -xzf "$tarball" -C "$work/node_modules/$name" --strip-components=1 --no-same-owner
  done
  cp "$list" "$unpacked"
fi
[ -f "$bundle" ] || { echo "view-assets: $package has no browser bundle at $bundle" >&2; exit 1; }
# The bundle goes inside a script element of the page, which its text must not end.
if grep -qi '</script' "$bundle"; then
  echo "view-assets: $bundle holds '</script', which would end the page's script" >&2
  exit 1
fi

node "$root/host/view/collect_notices.mjs" "$work" "$list" >"$out/NOTICES.txt.part"
cp "$bundle" "$out/niivue.js.part"
cp "$root/host/view/view_page.html" "$out/view_page.html.part"
mv -f "$out/NOTICES.txt.part" "$out/NOTICES.txt"
mv -f "$out/niivue.js.part" "$out/niivue.js"
mv -f "$out/view_page.html.part" "$out/view_page.html"
