#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it with lintian; prints the package's path.
#   tools/package.sh
# The build goes to build-package/ (PACKAGE_BUILD_DIR picks another folder), with Debian's
# build flags (dpkg-buildflags, hardening on), the prefix /usr, no tests or benchmarks. The
# version comes from git: 0.1.COMMITS+gHASH; the maintainer from packaging/maintainer. Standard
# error names each step with its time as it goes, and a failing step its log's last lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/progress.sh"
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
  echo " -- $(head -n 1 "$root/packaging/maintainer")  $date"
} | gzip -9n > "$build/changelog.gz"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
progress_run "package: configure in $(basename "$build")/" "$build/configure.log" \
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DDEMOS_BUILD_TESTS=OFF -DDEMOS_BUILD_BENCHMARKS=OFF -DDEMOS_PACKAGE_VERSION="$version" \
  -DDEMOS_DEBIAN_CHANGELOG="$build/changelog.gz" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
progress_run --status progress_build_status "package: build" "$build/build.log" \
  cmake --build "$build" -j "${PACKAGE_JOBS:-$(nproc)}"
rm -rf "$build/packages"
progress_run "package: cpack" "$build/cpack.log" bash -c "cd '$build' && cpack -G DEB"
package=$(ls "$build"/packages/*.deb)
# Errors fail the build; the warning kept is named in docs/maintaining.md.
progress_run "package: lintian" "$build/lintian.log" \
  lintian --fail-on error --suppress-tags no-manual-page "$package"
[ ! -s "$build/lintian.log" ] || sed 's/^/  /' "$build/lintian.log" >&2
echo "$package"
