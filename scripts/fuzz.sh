#!/usr/bin/env bash
# Builds the fuzz harness with clang, AddressSanitizer and UBSan (build/fuzz) and runs it
# for a bounded time from the regression corpus. Fails on any finding: its input is left
# in build/fuzz/findings; once mended, it joins fuzz/corpus.
#   scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${BUILD:-build}/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVARNEL_BUILD_FUZZ=ON -DVARNEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target varnel_gifti_fuzzer
# The corpus grows in a copy; the repository keeps the small one.
rm -rf "$build/corpus" "$build/findings"
mkdir -p "$build/corpus" "$build/findings"
cp fuzz/corpus/* "$build/corpus/"
echo "Fuzzing the GIFTI check and import for $seconds s"
# gifticlib's warnings ("** ...") and libFuzzer's progress lines are left out of the log.
"$build/fuzz/varnel_gifti_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=16384 -dict=fuzz/gifti.dict -artifact_prefix="$build/findings/" \
  -print_final_stats=1 "$build/corpus" 2>&1 | grep -v -E '^\*\* |^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)'
echo "fuzzing: no finding in $seconds s"
echo "fuzz: 1 passed, 0 failed"
