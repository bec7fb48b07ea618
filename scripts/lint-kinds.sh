#!/usr/bin/env bash
# Fails when a kind's extension, --type value or FileTypeId number is written
# out as a literal, or its FileTypeId enumerator branched on (a case label, a
# comparison), anywhere but where that kind is described: its own folder,
# the kinds' names in core/file_kinds.*, its stand-in documents and exports,
# its varnel document opener, varnel's help and option table, and the tests,
# benchmarks and fuzzers. Also fails when a host format's headers are included
# elsewhere than there, the list of kinds and (a surface's) the kinds that sit
# on a surface.
set -euo pipefail
cd "$(dirname "$0")/.."

# kind  folder  extension  FileTypeId  enumerator; GIFTI first, then the host formats
kinds=(
  "gii gifti gii 1 Gifti"
  "srf srf srf 2 SRF"
  "mtc mtc mtc 3 MTC"
  "smp smp smp 4 SMP"
  "poi poi poi 5 POI"
)

# Where any kind may be named, and where one kind may be.
shared_places='^(tests|bench|fuzz)/|^core/file_kinds\.(h|cpp)$|^host/cli/(command_help|option_table)\.cpp$'
places_of() {
  local word=$1 folder=$2
  echo "^${folder}/|^host/stand_in/(${word}_[a-z_]+|ardanis_host_${word})\.(h|cpp)$|^host/cli/${word}_document\.cpp$"
}

# The code of a source without its // comments, as FILE:LINE:TEXT.
code_lines() {
  sed -E 's#(^|[^:"])//.*$#\1#' "$1" | grep -n '' | sed "s#^#$1:#"
}

found=0
while IFS= read -r file; do
  [[ $file =~ $shared_places ]] && continue
  code=$(code_lines "$file")
  for kind in "${kinds[@]}"; do
    read -r word folder extension id enumerator <<<"$kind"
    [[ $file =~ $(places_of "$word" "$folder") ]] && continue
    # GIFTI's own ".gii", not the ".surf.gii" of what a host format becomes.
    hits=$(grep -E "\"([^\"]*[^A-Za-z0-9_.\"])?\.${extension}([^A-Za-z0-9_][^\"]*)?\"|\"${word}\"" \
      <<<"$code" || true)
    hits+=$'\n'$(grep -E "\"[^\"]*[A-Za-z0-9_]\.${extension}([^A-Za-z0-9_][^\"]*)?\"" <<<"$code" |
      grep -vE "\.[a-z]+\.gii" || true)
    # A FileTypeId number: a literal beside the parameter's name or a FileTypeId variable.
    hits+=$'\n'$(grep -iE "(filetypeid|filetype)[^;]*[^A-Za-z0-9_.]${id}([^A-Za-z0-9_.]|$)" <<<"$code" |
      grep -vE "k[A-Za-z]*FileType" || true)
    # A branch on a host format's number (a case label, a comparison): what the kind does
    # belongs to its row, not to a switch elsewhere.
    if [ "$word" != gii ]; then
      hits+=$'\n'$(grep -E "(case[[:space:]]+|[=!]=[[:space:]]*)(varnel::)?k${enumerator}FileType\b|\bk${enumerator}FileType[[:space:]]*[=!]=" <<<"$code" || true)
    fi
    hits=$(sed '/^$/d' <<<"$hits")
    if [ -n "$hits" ]; then
      sort -u <<<"$hits" | sed "s#\$#   <- names the ${word} kind outside its places#"
      found=1
    fi
  done
done < <(git ls-files -co --exclude-standard '*.cpp' '*.h')

# Includes of a host format's headers; the surface's may be included by the
# kinds that sit on it.
formats=$(for kind in "${kinds[@]:1}"; do echo "${kind%% *}"; done | paste -sd '|')
surface=srf
while IFS= read -r line; do
  file=${line%%:*}
  kind=$(sed -E "s#.*\#include \"(${formats})/.*#\\1#" <<<"$line")
  [[ $file =~ $shared_places || $file =~ ^${kind}/ || $file == plugin/data_kinds.cpp ]] && continue
  [[ $file =~ ^host/stand_in/ || $file == "host/cli/${kind}_document.cpp" ]] && continue
  [[ $kind == "$surface" && $file =~ ^(${formats})/ ]] && continue
  echo "$line   <- includes the ${kind} kind outside its places"
  found=1
done < <(git grep --untracked -n -E "#include \"(${formats})/" -- '*.cpp' '*.h' || true)

if [ "$found" -ne 0 ]; then
  echo "kind lint: take kind names from core/file_kinds.h; include a kind only where listed above" >&2
  exit 1
fi
echo "kind lint: every kind named only where it is described"
