#!/usr/bin/env bash
# Runs the test command (tools/test.sh) in a Debian 13 root, as on a fresh Debian 13 machine:
# the root is made with mmdebstrap (git added) or reused, a clean clone of this repository's
# current commit goes into it, tools/setup.sh installs what the project needs there, and the
# suite runs with no network: in a network namespace of its own, so that its X servers, whose
# abstract sockets belong to the namespace, cannot meet the host's. On Debian 13 the test command
# runs the g++ build on the SDL 1.2 layer over SDL 2, then the sanitizer build on the layer over
# SDL 3; with TEST_STACK=sdl3 (as CI runs it, to keep within its time) the g++ build alone on
# the layer over SDL 3, the sanitizer build's compiler only checking the code (build.sh
# --syntax-only).
# Runs as root (CI does); installs mmdebstrap on the host when it is missing.
#   tools/debian13.sh            TEST_JOBS, BUILD_JOBS, TEST_STACK, TEST_RENDERER and SANITIZE pass
#                                through to the test command
#   tools/debian13.sh COMMAND... runs that command in the clone instead, as the tests run (no
#                                network), e.g. tools/reference_spread.sh
# DEBIAN13_ROOT picks the root's folder (default out/debian13); it is kept for the next run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
system=${DEBIAN13_ROOT:-$root/out/debian13}
tree=/work/demos

if [ "$(id -u)" -ne 0 ]; then
  echo "$0: makes and enters a root folder, so runs as root" >&2
  exit 1
fi
if ! command -v mmdebstrap >/dev/null; then
  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap; } >/dev/null
fi

seconds() { date +%s; }
started=$(seconds)
if ! grep -qs '^VERSION_CODENAME=trixie$' "$system/etc/os-release"; then
  rm -rf "$system"
  mkdir -p "$(dirname "$system")"
  mmdebstrap --quiet --variant=apt --include=git,ca-certificates trixie "$system"
fi
made=$(seconds)

# A copy of what is committed, nothing of this tree's builds or outputs.
rm -rf "${system:?}$tree"
git clone --quiet --no-hardlinks "$root" "$system$tree"

# Runs a command in the root with /proc, /dev, /sys and a /tmp of its own, all gone when it ends;
# the first argument gives further unshare options (--net for no network).
in_root() {
  local options=$1
  shift
  # shellcheck disable=SC2086
  unshare --mount $options --fork -- bash -c '
    set -e
    system=$1; shift
    mount -t proc proc "$system/proc"
    mount --rbind /dev "$system/dev"
    mount --rbind /sys "$system/sys"
    mount -t tmpfs tmpfs "$system/tmp"
    exec chroot "$system" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' in_root "$system" "$@"
}
passed=(CI="${CI:-}" SANITIZE="${SANITIZE:-1}")
[ -n "${TEST_JOBS:-}" ] && passed+=(TEST_JOBS="$TEST_JOBS")
[ -n "${BUILD_JOBS:-}" ] && passed+=(BUILD_JOBS="$BUILD_JOBS")
[ -n "${TEST_STACK:-}" ] && passed+=(TEST_STACK="$TEST_STACK")
[ -n "${TEST_RENDERER:-}" ] && passed+=(TEST_RENDERER="$TEST_RENDERER")
[ -n "${TEST_REGEX:-}" ] && passed+=(TEST_REGEX="$TEST_REGEX")
command=(tools/test.sh)
[ $# -gt 0 ] && command=("$@")

in_root "" bash -c "cd $tree && tools/setup.sh"
installed=$(seconds)
echo "Debian 13 root in $system: made or reused in $((made - started)) s, packages in $((installed - made)) s"
status=0
in_root --net "${passed[@]}" bash -c "cd $tree && ${command[*]}" || status=$?
echo "Debian 13 tests: $(( $(seconds) - installed )) s, status $status"
exit $status
