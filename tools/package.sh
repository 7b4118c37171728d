#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it with lintian; prints the package's path.
#   tools/package.sh
# The build goes to build-package/ (PACKAGE_BUILD_DIR picks another folder), with Debian's
# build flags (dpkg-buildflags, hardening on), the prefix /usr, no tests or benchmarks. The
# version comes from git: 0.1.COMMITS+gHASH.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build=${PACKAGE_BUILD_DIR:-$root/build-package}
mkdir -p "$build"

version="0.1.$(git -C "$root" rev-list --count HEAD)+g$(git -C "$root" rev-parse --short=8 HEAD)"
# A native package's changelog, in Debian's format, gzipped without a time stamp.
date=$(git -C "$root" log -1 --format=%aD)
{
  echo "shading-demos ($version) unstable; urgency=medium"
  echo
  echo "  * Built from commit $(git -C "$root" rev-parse HEAD)."
  echo
  echo " -- Shading demonstrations' maintainers <maintainers@users.noreply.c-seed-c100178a.example>  $date"
} | gzip -9n > "$build/changelog.gz"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DDEMOS_BUILD_TESTS=OFF -DDEMOS_BUILD_BENCHMARKS=OFF -DDEMOS_PACKAGE_VERSION="$version" \
  -DDEMOS_DEBIAN_CHANGELOG="$build/changelog.gz" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${PACKAGE_JOBS:-$(nproc)}" >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/packages/*.deb)
# Errors fail the build; the warnings kept are listed in the README (Installing).
lintian --fail-on error --suppress-tags no-manual-page "$package" >&2
echo "$package"
