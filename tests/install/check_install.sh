#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks what a desktop needs from it: the
# program reachable from bin/ with its jingles beside it, a valid desktop file that opens files,
# and the icon at every theme size.
#   check_install.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -L "$prefix/bin/corvala" ] || fail "bin/corvala is not a link"
real=$(readlink -f "$prefix/bin/corvala")
[ "$real" = "$(readlink -f "$prefix")/lib/corvala/corvala" ] || fail "bin/corvala leads to $real"
for n in 1 2 3 4 5 6 7; do
  [ -s "$prefix/lib/corvala/jingle/jingle$n.mp3" ] || fail "jingle $n missing beside the program"
done
version=$("$prefix/bin/corvala" --version)
[[ "$version" == corvala\ * ]] || fail "--version printed '$version'"

desktop="$prefix/share/applications/corvala.desktop"
desktop-file-validate "$desktop" || fail "the desktop file does not validate"
grep -qx 'Exec=corvala %F' "$desktop" || fail "the desktop file cannot open files"
grep -qx 'Categories=AudioVideo;Audio;Player;' "$desktop" || fail "wrong categories"

icons="$prefix/share/icons/hicolor"
[ -s "$icons/scalable/apps/corvala.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$icons/${size}x${size}/apps/corvala.png"
  [ -s "$png" ] || fail "no ${size}px icon"
  # The width and height of a PNG are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}px icon is ${width}x${height}"
done
echo "install check: passed"
