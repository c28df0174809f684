#!/usr/bin/env bash
# Makes the small pictures the image reader tests decode, with ImageMagick's convert and nvcompress
# (nvidia-texture-tools). Run from anywhere; writes next to itself. The picture is 20 x 2 pixels of 40
# colours: a red-to-blue ramp over a black-to-yellow ramp.
#   colours.png        the picture (the reference the others are compared with)
#   colours24.bmp      24 bits a pixel, 124-byte information header (ImageMagick's default)
#   colours8.bmp       8 bits a pixel with a 256-entry colour table, 124-byte information header
#   colours8short.bmp  colours8.bmp with its colour table cut to the 40 colours used (colour count 40)
#   colours8rle.bmp    8 bits a pixel, RLE8-compressed
#   colours4.png       19 x 2 pixels of the picture cut to 16 colours at most: an odd width and a short row
#   colours4.bmp       colours4.png with a 16-entry colour table, 4 bits a pixel (ImageMagick's choice for
#                      16 colours or fewer)
#   colours1.bmp       the same in 2 colours, 1 bit a pixel
#   colours24.dds      uncompressed 24-bit DDS (what ImageMagick writes for an opaque picture)
#   colours_rgb.dds    nvcompress -rgb: uncompressed 32-bit A8R8G8B8
#   colours_bc1.dds    nvcompress -bc1: DXT1 blocks
#   colours.jpg        JPEG; colours.tga a TGA file, which is not a JPEG
set -euo pipefail
cd "$(dirname "$0")"

convert \( -size 1x20 gradient:red-blue -rotate -90 \) \( -size 1x20 gradient:black-yellow -rotate -90 \) \
    -append -depth 8 -strip colours.png
convert colours.png -type truecolor colours24.bmp
convert colours.png -type palette -compress none colours8.bmp
convert colours.png -type palette -compress RLE colours8rle.bmp
convert colours.png -crop 19x2+0+0 +repage -colors 16 -depth 8 -strip colours4.png
convert colours4.png -type palette -compress none colours4.bmp
convert colours4.png -colors 2 -type palette -compress none colours1.bmp
convert colours.png -define dds:compression=none -define dds:mipmaps=0 colours24.dds
nvcompress -nomips -rgb colours.png colours_rgb.dds >/dev/null
nvcompress -nomips -bc1 colours.png colours_bc1.dds >/dev/null
convert colours.png -quality 95 colours.jpg
convert colours.png colours.tga

# The short colour table: keep the first 40 of the 256 entries, say so in the colour count, and move the
# pixel offset and the file size back by the bytes taken out.
python3 - <<'PY'
import struct
data = bytearray(open("colours8.bmp", "rb").read())
header = struct.unpack_from("<I", data, 14)[0]
offset = struct.unpack_from("<I", data, 10)[0]
table = 14 + header
kept = 40
assert max(data[offset:]) < kept, "a pixel uses a colour past the kept ones"
cut = data[:table + 4 * kept] + data[offset:]
struct.pack_into("<I", cut, 2, len(cut))
struct.pack_into("<I", cut, 10, table + 4 * kept)
struct.pack_into("<I", cut, 46, kept)
open("colours8short.bmp", "wb").write(cut)
PY
