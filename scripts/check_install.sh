#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks that every file is in its place and
# that the desktop entry and the metainfo pass their validators. Usage: check_install.sh BUILD
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (bash scripts/setup.sh installs it)"
    exit 77
  fi
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# Stripped, as a package would be: a sanitizer build's binary is over 100 MB otherwise.
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
failed=0
for f in bin/pelmaxo share/applications/io.pelmaxo.Pelmaxo.desktop \
    share/metainfo/io.pelmaxo.Pelmaxo.metainfo.xml share/man/man6/pelmaxo.6 \
    share/doc/pelmaxo/LICENSE share/pelmaxo/art.pack share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/pelmaxo.png; do
  [ -s "$prefix/$f" ] || { echo "missing: $f"; failed=1; }
done
for n in 64 128 256 512; do
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${n}x${n}/apps/pelmaxo.png" |
         awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "${n}x${n}" ] || { echo "icon ${n}x${n} is $size"; failed=1; }
done
desktop-file-validate "$prefix/share/applications/io.pelmaxo.Pelmaxo.desktop" || failed=1
appstreamcli validate --no-net "$prefix/share/metainfo/io.pelmaxo.Pelmaxo.metainfo.xml" || failed=1
# The art pack is stamped with the build ID of the game beside it, which stripping keeps.
id=$(readelf -n "$prefix/bin/pelmaxo" | awk '/Build ID/ {print $3}')
stamp=$(dd if="$prefix/share/pelmaxo/art.pack" bs=1 skip=12 count=${#id} 2>/dev/null)
[ -n "$id" ] && [ "$id" = "$stamp" ] || { echo "the art pack is not stamped with the game's build ID"; failed=1; }
"$prefix/bin/pelmaxo" --version | grep -qx "pelmaxo [0-9][0-9.]*" || { echo "bad --version"; failed=1; }
# The man page renders without a warning.
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -l "$prefix/share/man/man6/pelmaxo.6" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "man page: $warnings"; failed=1; }
fi
exit $failed
