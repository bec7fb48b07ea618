#!/usr/bin/env bash
# Builds the fuzz harnesses with clang, AddressSanitizer and UBSan (build/fuzz) and runs
# each for a bounded time from its regression corpus (fuzz/corpus/NAME). Fails on any
# finding: its input is left in build/fuzz/findings/NAME; once mended, it joins the corpus.
#   scripts/fuzz.sh [SECONDS [NAME...]]   (default 60 s each, every harness)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
# NAME SOURCE MAX_LEN per line, shared with fuzz/CMakeLists.txt.
declare -A max_len=()
listed=()
while read -r name _ length; do
  listed+=("$name")
  max_len[$name]=$length
done < <(grep -v '^#' fuzz/harnesses.txt)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${listed[@]}")
for name in "${harnesses[@]}"; do
  [ -n "${max_len[$name]:-}" ] || { echo "fuzz.sh: no harness $name in fuzz/harnesses.txt" >&2; exit 2; }
done
build=${BUILD:-build}/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVARNEL_BUILD_FUZZ=ON -DVARNEL_BUILD_TESTS=OFF >/dev/null
targets=()
for name in "${harnesses[@]}"; do targets+=("varnel_${name}_fuzzer"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

for name in "${harnesses[@]}"; do
  # The corpus grows in a copy; the repository keeps the small one.
  corpus="$build/corpus/$name" findings="$build/findings/$name"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "fuzz/corpus/$name"/* "$corpus/"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  echo "Fuzzing $name for $seconds s"
  # Half the memory limit of the machine's smallest size.
  "$build/fuzz/varnel_${name}_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len="${max_len[$name]}" "${dict[@]}" \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" 2>&1 |
    # gifticlib's warnings ("** ...") and libFuzzer's progress lines are left out of the log.
    grep -v -E '^\*\* |^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)'
done
echo "fuzzing: no finding in $seconds s for each of ${harnesses[*]}"
echo "fuzz: ${#harnesses[@]} passed, 0 failed"
