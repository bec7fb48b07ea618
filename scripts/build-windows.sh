#!/usr/bin/env bash
# Cross-builds the plug-in as a Windows DLL (Varnel.dll) and the Windows host
# stand-in (ArdanisKT.exe) with mingw-w64.
#   build-windows.sh [BUILD [LINUX_BUILD]]
# BUILD (default build/windows) gets the Windows build; LINUX_BUILD (default
# build/release) is the Linux build the Wine tests compare with.
#
# gifticlib, nifticlib and expat are built static from Debian's own source
# packages, fetched with apt-get source through a private sources list under
# BUILD/deps, so the machine's apt configuration stays as it is; zlib is the
# static one of libz-mingw-w64-dev. What is fetched stays cached in
# BUILD/deps/downloads: a second run fetches nothing.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
root=$PWD
build=$(realpath -m "${1:-build/windows}")
linux_build=$(realpath -m "${2:-build/release}")
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
deps=$build/deps
prefix=$deps/prefix
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

say() { echo "build-windows: $*"; }

# Source package, and the Linux build's binary package of the same source.
packages=(nifticlib:libniftiio-dev expat:libexpat1-dev gifticlib:libgiftiio-dev)

apt_dir=$deps/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The downloads go into our own folders, which apt's sandbox user cannot write.
  -o "APT::Sandbox::User=root"
)

# deb-src entries for the Debian bookworm suites this machine already uses
# (release, updates, security), with their mirrors, signed by Debian's keyring.
write_sources_list() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  apt-cache policy | awk -v keyring="$keyring" '
    /o=Debian,/ && /n=bookworm(-updates|-security)?,/ {
      split(previous, field, " "); split(field[3], suite, "/")
      if (!seen[field[2] " " suite[1]]++)
        print "deb-src [signed-by=" keyring "] " field[2] " " suite[1] " main"
    }
    { previous = $0 }' >"$apt_dir/sources.list"
  if ! grep -q ' bookworm main$' "$apt_dir/sources.list"; then
    say "this machine's apt sources name no Debian bookworm mirror" >&2
    exit 1
  fi
}

fetched() { compgen -G "$deps/downloads/${1}_*.dsc" >/dev/null; }

# Downloads the source package: the version of the Linux build when the
# archive still serves it, else the newest one that it serves in full (an index
# may name a version whose files are gone).
fetch_source() {
  local source=$1 binary=$2 linux_version versions version
  linux_version=$(dpkg-query -W -f='${Version}' "$binary" 2>/dev/null || true)
  versions=$(apt-cache "${apt_options[@]}" showsrc "$source" | awk '/^Version:/ { print $2 }' |
    sort -u -r -V)
  [ -n "$versions" ] || { say "no source package $source in the archive" >&2; exit 1; }
  local incoming=$deps/downloads/incoming
  # What each failed attempt said, shown only when none succeeds: a version
  # the archive no longer serves in full is not yet a failure.
  local attempts=$deps/downloads/$source-attempts.log
  : >"$attempts"
  for version in $linux_version $versions; do
    grep -qxF -- "$version" <<<"$versions" || continue
    # Into a folder of its own first, so that a cut download is never taken for a cached one.
    rm -rf "$incoming" && mkdir -p "$incoming"
    echo "--- $source=$version" >>"$attempts"
    if (cd "$incoming" && apt-get "${apt_options[@]}" source --download-only -q \
      "$source=$version" >/dev/null 2>>"$attempts"); then
      mv "$incoming"/* "$deps/downloads/"
      rmdir "$incoming"
      rm -f "$attempts"
      [ "$version" = "$linux_version" ] ||
        say "$source $version (the archive serves no source of the Linux build's ${linux_version:-none})"
      return 0
    fi
  done
  rm -rf "$incoming"
  cat "$attempts" >&2
  say "could not fetch the source package $source" >&2
  exit 1
}

fetch_sources() {
  mkdir -p "$deps/downloads"
  local missing=() entry
  for entry in "${packages[@]}"; do fetched "${entry%%:*}" || missing+=("$entry"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "fetching the Debian sources of ${missing[*]%%:*}"
  write_sources_list
  apt-get "${apt_options[@]}" update -q >"$apt_dir/update.log" 2>&1 || {
    cat "$apt_dir/update.log" >&2
    exit 1
  }
  for entry in "${missing[@]}"; do fetch_source "${entry%%:*}" "${entry#*:}"; done
}

# Unpacks a source package with Debian's patches applied; prints its folder.
unpack() {
  local source=$1 dsc
  dsc=$(ls "$deps/downloads/${source}"_*.dsc | sort -V | tail -n 1)
  local target=$deps/src/$(basename "$dsc" .dsc)
  if [ ! -d "$target" ]; then
    mkdir -p "$deps/src"
    rm -rf "$target.part"
    dpkg-source --no-check -x "$dsc" "$target.part" >/dev/null
    mv "$target.part" "$target"
  fi
  echo "$target"
}

cross_cmake() {
  local source=$1 binary=$2
  shift 2
  cmake -S "$source" -B "$binary" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVARNEL_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$binary.log" 2>&1 || {
    cat "$binary.log" >&2
    exit 1
  }
}

build_dependency() {
  local source=$1 src stamp
  src=$(unpack "$source")
  # Built again when this script or the toolchain changes.
  stamp=$prefix/.built-$(basename "$src")-$(cat "$self" "$toolchain" | sha1sum | cut -c1-12)
  [ -f "$stamp" ] && return 0
  say "building $(basename "$src") for Windows"
  local binary=$deps/build/$source
  rm -rf "$binary" && mkdir -p "$deps/build"
  case $source in
    nifticlib)
      cross_cmake "$src" "$binary" -DNIFTI_BUILD_APPLICATIONS=OFF -DNIFTI_BUILD_TESTING=OFF \
        -DBUILD_TESTING=OFF -DUSE_NIFTICDF_CODE=OFF -DUSE_NIFTI2_CODE=OFF -DUSE_CIFTI_CODE=OFF \
        -DUSE_FSL_CODE=OFF -DNIFTI_INSTALL_INCLUDE_DIR=include/nifti
      cmake --build "$binary" -j "$jobs" >>"$binary.log" 2>&1 &&
        cmake --install "$binary" >>"$binary.log" 2>&1 || { cat "$binary.log" >&2; exit 1; }
      ;;
    expat)
      # Debian builds expat with autotools, which defines XML_DTD as 1, and its
      # patches test for that value; the CMake build defines it empty.
      sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat/expat_config.h.cmake"
      cross_cmake "$src/expat" "$binary" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
        -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
      cmake --build "$binary" -j "$jobs" >>"$binary.log" 2>&1 &&
        cmake --install "$binary" >>"$binary.log" 2>&1 || { cat "$binary.log" >&2; exit 1; }
      ;;
    gifticlib)
      # Only the static library: its tools and shared library are not wanted.
      # Its build finds expat's library but expects the header on the system path;
      # these flags replace the toolchain's, so they repeat them.
      cross_cmake "$src" "$binary" \
        -DCMAKE_C_FLAGS="-D__USE_MINGW_ANSI_STDIO=1 -DXML_STATIC -I$prefix/include" \
        -DNIFTI_LIBRARY="$prefix/lib/libniftiio.a" -DNIFTI_INCLUDE_DIR="$prefix/include/nifti"
      cmake --build "$binary" --target giftiio_static -j "$jobs" >>"$binary.log" 2>&1 || {
        cat "$binary.log" >&2
        exit 1
      }
      mkdir -p "$prefix/lib" "$prefix/include/gifti"
      cp "$binary/libgiftiio.a" "$prefix/lib/"
      cp "$src/gifti_io.h" "$src/gifti_xml.h" "$prefix/include/gifti/"
      ;;
  esac
  touch "$stamp"
}

fetch_sources
# In the order of the list: gifticlib needs the other two.
for entry in "${packages[@]}"; do build_dependency "${entry%%:*}"; done

say "building Varnel.dll and ArdanisKT.exe"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVARNEL_WINDOWS_DEPS="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=ON -DVARNEL_LINUX_BUILD="$linux_build"
cmake --build "$build" -j "$jobs"
say "done: $build/Varnel.dll, $build/ArdanisKT.exe"
