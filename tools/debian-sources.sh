# Shared by the scripts that build libraries once from Debian's source packages
# (windows-deps.sh, libcxx-deps.sh); sourced, not run. The sources come through a
# private apt configuration with its lists and cache under the build tree, so the
# machine's own apt setup is left as it is.
#
# The sourcing script calls
#   begin DIR TOOLCHAIN                      its build tree and CMake toolchain file; the
#                                            libraries go to DIR/prefix, emptied here
#   sources=$(apt_sources_of_machine)        the machine's own archives, as source archives
#   sources=$(apt_sources_of_debian SUITE)   or one suite of Debian's archive
#   apt_setup "$sources"                     the private configuration, its lists fetched
#   unpack PACKAGE                           prints the unpacked tree of a source package
#   build NAME SOURCE [CMAKE_ARGS...]        configures, builds and installs a CMake project
me=$(basename "$0" .sh)

begin() {
  dir=$(mkdir -p "$1" && cd "$1" && pwd)
  toolchain=$2
  prefix="$dir/prefix"
  apt="$dir/apt"
  jobs=${JOBS:-6}
  rm -rf "$prefix"
}

fail() {
  echo "$me: $*" >&2
  exit 1
}

# The distribution's own list of archives (Debian's, or Ubuntu's on the CI machines).
system_sources() {
  ls /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list.d/ubuntu.sources 2>/dev/null | head -n 1
}

apt_sources_of_machine() {
  file=$(system_sources)
  [ -n "$file" ] || fail "no /etc/apt/sources.list.d/debian.sources (or ubuntu.sources) to take the archive from"
  sed 's/^Types:.*/Types: deb-src/' "$file"
}

# Debian's archive: DEBIAN_ARCHIVE when set, else the machine's own Debian archive
# (the stanza of debian.sources that serves the installed release, not its security
# archive). Ubuntu has neither, so there it is given explicitly.
debian_archive() {
  if [ -n "$DEBIAN_ARCHIVE" ]; then
    echo "$DEBIAN_ARCHIVE"
    return
  fi
  release=$(. /etc/os-release 2>/dev/null && echo "$VERSION_CODENAME")
  [ -f /etc/apt/sources.list.d/debian.sources ] && awk -v release="$release" '
    BEGIN { RS = "" }
    {
      uri = ""; serves = 0
      n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        m = split(lines[i], words, " ")
        if (words[1] == "URIs:") uri = words[2]
        if (words[1] == "Suites:")
          for (j = 2; j <= m; j++) if (words[j] == release) serves = 1
      }
      if (serves && uri != "") { print uri; exit }
    }' /etc/apt/sources.list.d/debian.sources
}

apt_sources_of_debian() {
  archive=$(debian_archive)
  [ -n "$archive" ] || fail "no Debian archive in /etc/apt/sources.list.d/debian.sources:" \
    "set DEBIAN_ARCHIVE (e.g. DEBIAN_ARCHIVE=http://deb.debian.org/debian)"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f $keyring ] || fail "Debian's archive keys are missing: install debian-archive-keyring"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$archive" "$1" "$keyring"
}

# Takes the sources (deb822 stanzas) as its argument and fetches their lists.
apt_setup() {
  mkdir -p "$apt/sources" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$dir/src" "$dir/build"
  printf '%s\n' "$1" >"$apt/sources/private.sources"
  apt_private update >"$apt/update.log" 2>&1 || { cat "$apt/update.log" >&2; exit 1; }
}

apt_private() {
  apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources" \
    -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root "$@"
}

# Fetches and unpacks one source package into DIR/src/PACKAGE and prints that path.
unpack() {
  rm -rf "$dir/src/$1" && mkdir -p "$dir/src/$1/fetch"
  (cd "$dir/src/$1/fetch" && apt_private source --download-only "$1") >"$dir/src/$1.log" 2>&1 || true
  dsc=$(ls "$dir/src/$1/fetch/"*.dsc 2>/dev/null | head -n 1)
  if [ -n "$dsc" ] && dpkg-source -x "$dsc" "$dir/src/$1/tree" >>"$dir/src/$1.log" 2>&1; then
    echo "$me: $1 $(sed -n 's/^Version: //p' "$dsc")" >&2
    echo "$dir/src/$1/tree"
    return
  fi
  # apt checks every file it keeps against the signed index; when the archive lacks
  # the Debian part, the upstream tarball it has is still the package's source.
  orig=$(ls "$dir/src/$1/fetch/"*.orig.tar.* 2>/dev/null | head -n 1)
  if [ -z "$orig" ]; then
    cat "$dir/src/$1.log" >&2
    exit 1
  fi
  echo "$me: $1: the archive lacks its Debian part; building the upstream source $(basename "$orig")" >&2
  mkdir -p "$dir/src/$1/tree"
  tar -xf "$orig" -C "$dir/src/$1/tree" --strip-components=1
  echo "$dir/src/$1/tree"
}

build() {
  name=$1 source=$2
  shift 2
  [ -f "$source/CMakeLists.txt" ] || fail "$name: no CMake project in '$source'"
  echo "$me: building $name"
  cmake -S "$source" -B "$dir/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$dir/build/$name.log" 2>&1 &&
    cmake --build "$dir/build/$name" -j "$jobs" >>"$dir/build/$name.log" 2>&1 &&
    cmake --install "$dir/build/$name" >>"$dir/build/$name.log" 2>&1 ||
    { tail -n 40 "$dir/build/$name.log" >&2; exit 1; }
}
