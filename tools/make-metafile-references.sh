#!/usr/bin/env bash
# Writes the metafiles of the player's comparison test
# (tests/platform/MetafileReferenceTest.cpp) and the picture a second renderer
# makes of each, into tests/data/platform/metafiles. Run by hand, look at the
# pictures, then commit them: the test itself needs none of these programs.
#
# Producers: LibreOffice and Inkscape export two clip-art drawings
# (tools/metafiles/*.svg); tools/metafiles/MakeEnhancedMetafiles.cpp writes
# one case per file with libUEMF, the record writer Inkscape uses.
# Renderers: Inkscape, or LibreOffice (its PDF of the picture, cut out of the
# page it centres the picture on) where Inkscape is known to play the records
# unlike Windows does (bitmaps smoothed or not mirrored, block transfers
# dropped, fixed mapping modes misplaced) or to render its own output.
#
# Needs: g++ libuemf-dev libreoffice-draw-nogui inkscape poppler-utils.
#
# Names given (uemf_many_point_clip.emf ...) write and render only those
# files, leaving the others as they are.
set -euo pipefail

only=("$@")
wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local name
  for name in "${only[@]}"; do
    [ "$name" = "$1" ] && return 0
  done
  return 1
}

repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/tests/data/platform/metafiles
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpi=150
office=(soffice "-env:UserInstallation=file://$work/profile" --headless)

mkdir -p "$out"
g++ -std=c++20 -O1 -o "$work/make" "$repo/tools/metafiles/MakeEnhancedMetafiles.cpp" -luemf
mkdir -p "$work/made"
"$work/make" "$work/made"
for file in "$work/made"/*; do
  if wanted "$(basename "$file")"; then cp "$file" "$out/"; fi
done

for kind in emf wmf; do
  wanted "libreoffice_clipart.$kind" || wanted "inkscape_clipart.$kind" || continue
  rm -f "$out/libreoffice_clipart.$kind"
  cp "$repo/tools/metafiles/landscape.svg" "$work/libreoffice_clipart.svg"
  for _ in 1 2 3; do
    "${office[@]}" --convert-to "$kind" --outdir "$work" "$work/libreoffice_clipart.svg" >/dev/null 2>&1 || true
    [ -f "$work/libreoffice_clipart.$kind" ] && break
  done
  mv "$work/libreoffice_clipart.$kind" "$out/"
  inkscape "$repo/tools/metafiles/clipart.svg" --export-type="$kind" \
    --export-filename="$out/inkscape_clipart.$kind" 2>/dev/null
done

render_with_inkscape() {
  inkscape "$1" --export-type=png --export-dpi=$dpi --export-background=white \
    --export-background-opacity=1 --export-filename="$1.png" 2>/dev/null
}

# LibreOffice puts the picture at its natural size in the middle of an A4
# page; the frame the file gives says where.
render_with_libreoffice() {
  local name
  name=$(basename "${1%.*}")
  cp "$1" "$work/$(basename "$1")"
  # A busy machine now and then loses LibreOffice's first start.
  for _ in 1 2 3; do
    "${office[@]}" --convert-to pdf --outdir "$work" "$work/$(basename "$1")" >/dev/null 2>&1 || true
    [ -f "$work/$name.pdf" ] && break
  done
  read -r x y w h < <(python3 - "$1" $dpi <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
dpi = int(sys.argv[2])
if struct.unpack_from('<I', data, 0)[0] == 1 and data[40:44] == b' EMF':
    left, top, right, bottom = struct.unpack_from('<4i', data, 24)
    width, height = (right - left) / 100, (bottom - top) / 100
else:
    left, top, right, bottom, inch = struct.unpack_from('<4hH', data, 6)
    width, height = abs(right - left) / inch * 25.4, abs(bottom - top) / inch * 25.4
px = dpi / 25.4
print(round((210 - width) / 2 * px), round((297 - height) / 2 * px), round(width * px), round(height * px))
PY
)
  pdftoppm -r $dpi -x "$x" -y "$y" -W "$w" -H "$h" -png -singlefile "$work/$name.pdf" "$1"
}

for file in "$out"/*.emf "$out"/*.wmf; do
  wanted "$(basename "$file")" || continue
  case $(basename "$file") in
  inkscape_clipart.* | uemf_anisotropic.emf | uemf_world_transform.emf | uemf_bitmaps.emf | uemf_fixed_modes.emf | \
  uwmf_bitmaps_clip.wmf)
    render_with_libreoffice "$file" ;;
  *)
    render_with_inkscape "$file" ;;
  esac
  echo "$(basename "$file").png"
done
