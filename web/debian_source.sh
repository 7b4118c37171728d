#!/usr/bin/env bash
# Unpacks the Debian source package that an installed binary package was built from, at the
# installed version, into DEST/NAME-VERSION (printed on standard output). The source lines come
# from the machine's own configured package lists, turned into deb-src lines in a private apt
# configuration under DEST, so no host is named here and the system's apt state is untouched.
# Usage: web/debian_source.sh BINARY_PACKAGE DEST
set -euo pipefail

binary=$1
dest=$(mkdir -p "$2" && cd "$2" && pwd)
read -r source version < <(dpkg-query -W -f '${source:Package} ${source:Version}\n' "$binary")
upstream=${version#*:}
upstream=${upstream%-*}
unpacked=$dest/$source-$upstream
if [ -d "$unpacked" ]; then
  echo "$unpacked"
  exit 0
fi

apt=$dest/apt
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
: >"$apt/sources.list"
shopt -s nullglob
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt/sources.list"
done
for file in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
done
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
         -o "APT::Sandbox::User=$(id -un)")
apt-get "${options[@]}" -qq update >&2
(cd "$dest" && apt-get "${options[@]}" -qq source "$source=$version" >&2)
rm -rf "$apt"
[ -d "$unpacked" ] || { echo "web/debian_source.sh: $source $version did not unpack into $unpacked" >&2; exit 1; }
echo "$unpacked"
