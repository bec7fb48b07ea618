#!/usr/bin/env bash
# Installs the Debian packages a job needs, when missing.
#   install-deps.sh build   building and running the plug-in and varnel, with npm for the
#                           drawing library of varnel view's pages
#   install-deps.sh check   the above, and what make check runs with: GoogleTest, Python with
#                           nibabel, the GIFTI peers the tests check against, man for the man page
#   install-deps.sh test    the above, and the formatters and linters, clang for the fuzzers,
#                           the browser that opens the manual, and Nipype with the Slurm daemons
#                           its workflow tests run on
#   install-deps.sh bench   the above, and Google Benchmark
#   install-deps.sh windows the test set, and the Windows cross-build with Wine to test it
set -euo pipefail

build=(
  build-essential cmake pkg-config
  libgiftiio-dev libniftiio-dev libexpat1-dev zlib1g-dev
)
check=(
  libgtest-dev
  python3 python3-nibabel python3-numpy
  gifti-bin connectome-workbench
  man-db
)
test=(
  clang-format flake8 clang libclang-rt-14-dev
  chromium python3-pil
  python3-nipype slurm-wlm munge
)
bench=(libbenchmark-dev)
# dpkg-dev unpacks the Debian sources of the Windows dependencies; clang builds
# the host's calls of the plug-in for the Microsoft compiler's ABI, and llvm's
# llvm-readobj lists the names that compiler exports.
windows=(
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine64 dpkg-dev debian-archive-keyring clang llvm
)
recommends=()

case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  check) packages=("${build[@]}" "${check[@]}") ;;
  test) packages=("${build[@]}" "${check[@]}" "${test[@]}") ;;
  bench) packages=("${build[@]}" "${check[@]}" "${test[@]}" "${bench[@]}") ;;
  windows)
    bash "$0" test
    # Wine's recommends are a desktop's worth of graphics and sound.
    packages=("${windows[@]}")
    recommends=(--no-install-recommends)
    ;;
  *) echo "usage: $0 [build|check|test|bench|windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Any npm will do (a Node.js of another source brings its own); Debian's when there is none.
if [ "${1:-build}" != windows ] && ! command -v npm >/dev/null; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${recommends[@]}" "${missing[@]}"
