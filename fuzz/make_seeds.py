#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets whose inputs no engine writer makes, from the readers'
layouts: texture files (PVR, PKM, 1-bit hit maps), the binary load info, atlases, animated images, lip-sync
files, font side files, a small TrueType font, board save strings, streams and small text files; it also
copies the demo's and the test data's files that the other targets read, and packs a tiny folder with the
built pack tool. The targets of the engine's own binary forms write theirs themselves (docs/fuzzing.md).

    fuzz/make_seeds.py [build folder]

Run from anywhere; it writes into fuzz/seeds/<target>/ beside itself. The build folder (default "build")
holds tools/tovik_packtool; without it the pack index seeds are left as they are.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SEEDS = os.path.join(HERE, "seeds")


def u8(v):
    return struct.pack("<B", v)


def u16(v):
    return struct.pack("<H", v)


def i16(v):
    return struct.pack("<h", v)


def u32(v):
    return struct.pack("<I", v)


def f32(v):
    return struct.pack("<f", v)


def be16(v):
    return struct.pack(">H", v)


def text(s):
    """A 32-bit length and the bytes."""
    b = s.encode()
    return u32(len(b)) + b


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    if len(data) > 4096:
        sys.exit("%s/%s: %d bytes, more than a fuzzer's input" % (target, name, len(data)))
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def source(path):
    with open(os.path.join(ROOT, path), "rb") as f:
        return f.read()


def copy(target, path, name=None):
    write(target, name or os.path.basename(path), source(path))


# ---- Textures --------------------------------------------------------------------------------------------


def pvr(width, height, flags, bits, alpha_mask, payload, header_size=52):
    out = u32(header_size) + u32(height) + u32(width) + u32(0) + u32(flags) + u32(len(payload))
    out += u32(bits) + u32(0) * 3 + u32(alpha_mask)
    if header_size == 52:
        out += u32(0x21525650) + u32(1)  # "PVR!", one surface
    return out + payload


def pkm(width, height, payload):
    return b"PKM 10" + be16(0) + be16(width) + be16(height) + be16(width) + be16(height) + payload


def pattern(size, step=37):
    return bytes((i * step + (i >> 3)) & 255 for i in range(size))


PVR_SEEDS = {
    # 32-bit ARGB with alpha, 2 x 2.
    "argb8888.pvr": pvr(2, 2, 0x12, 32, 0xFF, pattern(16)),
    # The older 44-byte header.
    "argb8888_v1.pvr": pvr(2, 2, 0x12, 32, 0, pattern(16), 44),
    # 16-bit ARGB 4444 and RGB 565.
    "argb4444.pvr": pvr(4, 2, 0x10, 16, 0xF000, pattern(16)),
    "rgb565.pvr": pvr(2, 2, 0x13, 16, 0, pattern(8)),
    # PVRTC at 4 and 2 bits a pixel (twiddled, as such files are).
    "pvrtc4.pvr": pvr(8, 8, 0x19 | 0x200, 4, 0, pattern(32, 91)),
    "pvrtc2.pvr": pvr(16, 8, 0x18 | 0x200, 2, 0x1, pattern(32, 53)),
}

PKM_SEEDS = {
    "etc1_4x4.pkm": pkm(4, 4, pattern(8)),
    "etc1_8x8.pkm": pkm(8, 8, pattern(32, 113)),
    "etc1_16x8.pkm": pkm(16, 8, pattern(64, 29)),
}


def bmp1(width, height, rows):
    """An uncompressed 1-bit BMP, bottom row first; rows are strings of '#' and '.' from the top."""
    stride = ((width + 31) // 32) * 4
    pixels = b""
    for row in reversed(rows):
        bits = 0
        for x, c in enumerate(row):
            if c == "#":
                bits |= 1 << (stride * 8 - 1 - x)
        pixels += bits.to_bytes(stride, "big")
    offset = 14 + 40 + 8
    header = b"BM" + u32(offset + len(pixels)) + u16(0) + u16(0) + u32(offset)
    info = u32(40) + u32(width) + u32(height) + u16(1) + u16(1) + u32(0) + u32(len(pixels))
    info += u32(2835) + u32(2835) + u32(2) + u32(2)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return header + info + palette + pixels


def textures():
    for name, data in PVR_SEEDS.items():
        write("pvr", name, data)
    for name, data in PKM_SEEDS.items():
        write("etc1", name, data)
    pngs = ["demo/Game/textures/_whitetex.png", "demo/Game/textures/lantern.png",
            "tests/data/renderer/colours.png", "tests/data/renderer/colours4.png"]
    for path in pngs:
        copy("png", path)
        copy("png_header", path)
    # The image target reads its input as a JPEG as well.
    copy("png", "tests/data/renderer/colours.jpg")
    for path in ["colours24.dds", "colours_bc1.dds", "colours_rgb.dds"]:
        copy("dds", "tests/data/renderer/" + path)
    # The texture loader's first byte picks the file's name: png, jpg, dds, pvr, pkm, or none.
    loader = [
        (0, "png", source(pngs[1])),
        (0, "png_palette", source(pngs[2])),
        (1, "jpg", source("tests/data/renderer/colours.jpg")),
        (2, "dds", source("tests/data/renderer/colours_bc1.dds")),
        (3, "pvr", PVR_SEEDS["argb8888.pvr"]),
        (3, "pvrtc", PVR_SEEDS["pvrtc4.pvr"]),
        (4, "pkm", PKM_SEEDS["etc1_8x8.pkm"]),
        (5, "unnamed_png", source(pngs[0])),
    ]
    for pick, name, data in loader:
        write("texture_loader", name, bytes([pick]) + data)
    copy("hitmap", "tests/data/renderer/colours1.bmp")
    write("hitmap", "ring.bmp", bmp1(12, 6, ["....####....", "..##....##..", ".#........#.",
                                             ".#........#.", "..##....##..", "....####...."]))
    write("hitmap", "wide.bmp", bmp1(40, 2, ["#" * 33 + "......#", "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#"]))


# ---- Load info, atlases, animated images ----------------------------------------------------------------


def string_list(items):
    return u32(len(items)) + b"".join(text(s) for s in items)


def device_record(packages, localized, texts, fonts, video, atlas_format, zoom):
    body = string_list(packages) + string_list(localized) + string_list(texts) + text(fonts) + text(video)
    zoom_bytes = b"".join(f32(z) for z in zoom)
    return body + u32(atlas_format) + u32(len(zoom_bytes)) + zoom_bytes


def load_info_binary(devices):
    out = u32(1)
    out += u32(2) + text("en") + string_list(["Game.zul", "Game_en.zul"])
    out += text("de") + string_list(["Game.zul", "Game_de.zul"])
    out += u32(len(devices))
    for name, record in devices:
        out += text(name) + u32(len(record)) + record
    return out


def load_info():
    copy("load_info", "demo/Game/loadinfo.xml")
    windows = device_record(["Game"], ["Game"], ["text.xml"], "fonts.zullfont", "ogv", 0,
                            [1.0, 1.5, 1.0, 2.0, 1.0, 1.0, 1.0, 1.0, 1.0])
    other = device_record(["Game", "Extra"], [], ["text.xml", "more.xml"], "", "webm", 1, [])
    write("load_info", "windows.bin", load_info_binary([("windows", windows)]))
    write("load_info", "other_first.bin", load_info_binary([("tablet", other), ("windows", windows)]))
    write("load_info", "last_record.bin", load_info_binary([("tablet", other), ("phone", other)]))


def block(tag, version, body):
    return u8(tag) + u8(version) + u32(6 + len(body)) + body


def sub_texture(name, left, right, top, bottom, flipped, uni=None):
    body = text(name) + f32(left) + f32(right) + f32(top) + f32(bottom) + u8(flipped)
    if uni is None:
        return block(4, 1, body)
    return block(4, 2, body + u32(uni[0]) + u32(uni[1]))


def atlas():
    subs = [
        sub_texture("a.png", 0, 32, 0, 16, 0),
        sub_texture("a_left.png", 32, 40, 0, 16, 0, (8, 16)),
        sub_texture("a_right.png", 40, 48, 0, 16, 0, (8, 16)),
        sub_texture("a_center.png", 48, 64, 0, 16, 0, (16, 16)),
        sub_texture("b.png", 0, 16, 16, 48, 1),
        block(9, 1, b"skipped"),
    ]
    texture = block(3, 1, text("atlas0.png") + f32(64) + f32(64) + u32(len(subs)) + b"".join(subs))
    other = block(3, 3, b"a later version")
    pack = block(2, 1, u32(2) + texture + other)
    foreign = block(7, 1, b"")
    write("atlas", "atlas.tovikatlas", block(1, 1, u32(2) + pack + foreign))
    write("atlas", "atlas.xml", """<?xml version="1.0"?>
<AtlasData>
  <AtlasPack>
    <AtlasTexture filename="Atlas0.png">
      <Texture filename="A.png" atlas_width="64" atlas_height="64" left="0" right="32" top="0" bottom="16"/>
      <Texture filename="a_left.png" atlas_width="64" atlas_height="64" left="32" right="40" top="0"
               bottom="16" uni_width="8" uni_height="16"/>
      <Texture filename="a_right.png" atlas_width="64" atlas_height="64" left="40" right="48" top="0"
               bottom="16"/>
      <Texture filename="a_center.png" atlas_width="64" atlas_height="64" left="48" right="64" top="0"
               bottom="16"/>
      <Texture filename="b.png" atlas_width="64" atlas_height="64" left="0" right="16" top="16" bottom="48"
               flipped="1"/>
    </AtlasTexture>
  </AtlasPack>
</AtlasData>
""")


def animated_image():
    write("animated_image", "walk.zullimage", """<?xml version="1.0"?>
<AnimatedImage fps="12" width="64" height="32" blendframes="1" randomstart="true">
  <frame source="walk.png" left="0" right="32" top="0" bottom="32"/>
  <frame source="walk.png" left="32" right="64" top="0" bottom="32" dx="2" dy="-1"/>
  <frame source="walk2.png" left="0" right="16" top="0" bottom="16" width="32" height="16"/>
</AnimatedImage>
""")
    write("animated_image", "plain.zullimage",
          '<animatedimage><frame source="a.png" width="100" dx="30" dy="7"/><frame source="b.png"/>'
          '</animatedimage>')


# ---- A small TrueType font -------------------------------------------------------------------------------


def glyph(contours):
    """A simple glyph of straight on-curve contours, each a list of (x, y) points."""
    if not contours:
        return b""
    points = [p for contour in contours for p in contour]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0) + bytes([1] * len(points))  # no instructions; all points on the curve
    for axis in (0, 1):
        last = 0
        for p in points:
            out += struct.pack(">h", p[axis] - last)
            last = p[axis]
    return out + (b"\0" if len(out) % 2 else b"")


def sfnt(tables):
    """The font file of the tables, sorted by tag, each padded to four bytes."""
    count = len(tables)
    power = 1 << (count.bit_length() - 1)
    out = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    records, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        records += tag.encode() + struct.pack(">III", checksum, offset + len(body), len(data))
        body += padded
    return out + records + body


def font_file():
    glyphs = [
        glyph([[(50, 0), (50, 700), (450, 700), (450, 0)], [(100, 50), (400, 50), (400, 650), (100, 650)]]),
        glyph([]),  # space
        glyph([[(0, 0), (300, 700), (600, 0)], [(200, 150), (400, 150), (300, 400)]]),  # A, also é
        glyph([[(50, -200), (50, 500), (450, 500), (450, -200)]]),  # g, also the euro sign and 中
    ]
    advances = [500, 250, 600, 500]
    loca, glyf = [], b""
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g
    loca.append(len(glyf) // 2)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                       0, -200, 600, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh", 0x00010000, 800, -200, 0) + struct.pack(">Hhhh", 600, 0, 0, 600)
    hhea += struct.pack(">hhh", 1, 0, 0) + b"\0" * 8 + struct.pack(">hH", 0, len(glyphs))
    maxp = struct.pack(">IH", 0x00010000, len(glyphs)) + struct.pack(">13H", 8, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", a, 0) for a in advances)
    mapped = sorted({32: 1, 65: 2, 103: 3, 0xE9: 2, 0x20AC: 3, 0x4E2D: 3}.items()) + [(0xFFFF, 0)]
    segments = len(mapped)
    power = 1 << (segments.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * segments, 0, segments * 2, power * 2, power.bit_length() - 1,
                      segments * 2 - power * 2)
    sub += b"".join(struct.pack(">H", c) for c, _ in mapped) + struct.pack(">H", 0)
    sub += b"".join(struct.pack(">H", c) for c, _ in mapped)
    sub += b"".join(struct.pack(">H", (g - c) & 0xFFFF if c != 0xFFFF else 1) for c, g in mapped)
    sub += struct.pack(">H", 0) * segments
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    family = "Seed".encode("utf-16-be")
    name = struct.pack(">HHH", 0, 1, 18) + struct.pack(">HHHHHH", 3, 1, 0x409, 1, len(family), 0) + family
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    return sfnt({"head": head, "hhea": hhea, "maxp": maxp, "hmtx": hmtx, "loca": b"".join(
        struct.pack(">H", o) for o in loca), "glyf": glyf, "cmap": cmap, "name": name, "post": post})


def font_face():
    write("font_face", "seed.ttf", font_file())


# ---- Lip-sync, fonts, boards, streams --------------------------------------------------------------------


def lipsync():
    # The first byte picks the file: binary document, text document, binary character, text character.
    document = b"LS01" + u32(4) + b"".join(u32(t) + u32(c) for t, c in
                                           [(0, 0x4141), (120, 0x4F), (250, 0x454D), (400, 0x20)])
    write("lipsync", "document.lipbtex", b"\x00" + document)
    write("lipsync", "document.liptext", b"\x01" + b"""<?xml version="1.0"?>
<lipsync>
  <phn msStart="0" msSEnd="110">AA</phn>
  <phn msStart="110" msSEnd="260">M</phn>
  <phn msStart="260" msSEnd="420">O</phn>
</lipsync>
""")
    names = [b"mouth_closed.png", b"mouth_open.png", b"mouth_round.png"]
    character = b"LC01" + u32(len(names)) + u32(4) + b"".join(u32(len(n)) + n for n in names)
    character += b"".join(u16(code) + u16(index) for code, index in
                          [(0x41, 1), (0x4D, 0), (0x4F, 2), (0x20, 0)])
    write("lipsync", "character.lipbcha", b"\x02" + character)
    write("lipsync", "character.lipcha", b"\x03" + b"""#bitmaps
AA 0 mouth_open.png 0
M 0 mouth_closed.png 0
# rest
O 0 mouth_round.png 0
""")


def font_desc_file(page, glyphs, gen_size=12):
    name = page.encode().ljust(256, b"\0")
    header = u32(len(glyphs)) + name + i16(gen_size) + i16(0) + i16(11) + i16(-3) + i16(15)
    header = header.ljust(284, b"\0")
    entries = b""
    for code, (width, height, top, left, advance, x, y) in glyphs:
        entry = u32(code) + i16(1) + i16(width) + i16(height) + i16(top) + i16(left) + i16(advance)
        entry += i16(x) + i16(y) + i16(0) + i16(0)
        entry += f32(x / 256) + f32(y / 256) + f32((x + width) / 256) + f32((y + height) / 256)
        entries += entry.ljust(40, b"\0")
    return header + entries


def font_desc():
    glyphs = [(32, (0, 0, 0, 0, 4, 0, 0)), (65, (8, 10, 10, 0, 9, 2, 2)), (103, (7, 11, 8, 0, 8, 12, 2)),
              (160, (0, 0, 0, 0, 4, 0, 0)), (0x20AC, (9, 10, 10, 0, 10, 22, 2))]
    write("font_desc", "base_12.desc", font_desc_file("base_12.png", glyphs))
    write("font_desc", "one_glyph.desc", font_desc_file("small.png", [(65, (5, 7, 7, 1, 6, 0, 0))], 8))


def board_save_string():
    # Columns, rows, whether a piece is missing, then the text: row * 256 + column a piece.
    def cells(order):
        return ":".join(str(row * 256 + column) for column, row in order)

    write("board_save_string", "three_by_two", bytes([3, 2, 0]) + cells(
        [(2, 1), (0, 0), (1, 1), (2, 0), (0, 1), (1, 0)]).encode())
    write("board_save_string", "four_by_four_hex", bytes([4, 4, 0]) + ":".join(
        "0x%X" % (((i * 5) % 16 // 4) * 256 + (i * 5) % 4) for i in range(16)).encode())
    write("board_save_string", "one_missing", bytes([2, 2, 1]) + b"0:257:1")
    write("board_save_string", "repeated_part", bytes([2, 1, 0]) + b":1")


def stream():
    # The first byte picks the reads; the rest holds numbers and length-prefixed strings.
    body = text("caption") + u32(7) + u16(3) + u8(1) + struct.pack("<d", 2.5) + f32(0.25) + text("")
    body += u16(6) + b"sliced" + text("a longer string for the second read") + u32(0xFFFFFFFF)
    write("stream", "mixed", b"\x00" + body)
    write("stream", "strings", b"\x08" + text("one") + text("two") + text("three") + text("four") * 4)
    write("stream", "other_choice", b"\xA7" + body + body)


def shorter_wave(data, keep):
    """The RIFF wave with its sound data cut to keep bytes and the sizes mended to match."""
    out, at = data[:12], 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"data":
            body = body[:keep]
        out += tag + u32(len(body)) + body + (b"\0" if len(body) % 2 else b"")
        at += 8 + size + (size % 2)
    return out[:4] + u32(len(out) - 8) + out[8:]


def texts():
    copy("config", "demo/tovik.zull")
    write("config", "values.zull", """<?xml version="1.0"?>
<CONFIG>
  <OPTION NAME="RendererType">OpenGL</OPTION>
  <OPTION NAME="FONT_FILE">fonts.zullfont</OPTION>
  <OPTION NAME="CurvePacks">fx.curves, ui.curves</OPTION>
  <OPTION NAME="a">1</OPTION>
  <OPTION NAME="">0.75</OPTION>
  <OPTION NAME="a">true</OPTION>
  <OTHER NAME="b">x</OTHER>
</CONFIG>
""")
    copy("game_variables", "demo/game.json")
    copy("game_variables", "tests/data/core/json_overlapping_brackets.json")
    write("game_variables", "kinds.json",
          '{"name": "Mira", "level": 3, "ratio": -1.5e2, "flags": [true, false, null],\n'
          ' "nested": {"list": [{"a": 1}, {"b": [2, 3]}], "text": "quote \\" and \\u00e9"}, "empty": {}}\n')
    copy("zullfont", "demo/Game/fonts.zullfont")
    copy("zullfont", "demo/Game/zull.zullfont")
    for name in sorted(os.listdir(os.path.join(ROOT, "demo/Game/sounds"))):
        if name.endswith(".snd"):
            copy("sound_script", "demo/Game/sounds/" + name)
    copy("wav", "demo/Game/sounds/click.wav")
    write("wav", "pcm8_mono.wav", shorter_wave(source("tests/data/audio/pcm8_mono.wav"), 3072))
    copy("vorbis", "tests/data/audio/vorbis_mono.ogg")
    row = '<Row><Cell><Data ss:Type="String">%s</Data></Cell><Cell><Data ss:Type="String">%s</Data></Cell></Row>'
    rows = "\n".join(row % pair for pair in [("KEY", "A value"), ("GAME_NAME", "The Lantern Keeper"),
                                             ("GAME_TITLE", "$(GAME_NAME), version 1"),
                                             ("MULTI", "first line&#10;second &amp; last")])
    workbook = """<?xml version="1.0"?>
<?mso-application progid="Excel.Sheet"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <%s ss:Name="Texts">
  <Table ss:ExpandedColumnCount="2">
%s
   <Row><Cell ss:Index="2"><Data ss:Type="String">no key</Data></Cell></Row>
  </Table>
 </%s>
</Workbook>
"""
    write("spreadsheet", "texts.xml", workbook % ("Worksheet", rows, "Worksheet"))
    # The other form names its worksheet with the prefix.
    write("spreadsheet", "texts_ss.xml", workbook % ("ss:Worksheet", rows, "ss:Worksheet"))


def xml():
    # The demo's maps that are whole within a fuzzer's input, the opening of larger ones cut at a line's end
    # (a document that stops inside its elements), and damaged copies of the splash map.
    maps = os.path.join(ROOT, "demo/Game/maps")
    for name in sorted(os.listdir(maps)):
        if name.endswith(".zullmap") and os.path.getsize(os.path.join(maps, name)) <= 4096:
            copy("xml", "demo/Game/maps/" + name)
    for name in ["menu", "hud", "garden"]:
        data = source("demo/Game/maps/%s.zullmap" % name)[:4096]
        write("xml", "%s_cut.zullmap" % name, data[:data.rindex(b"\n") + 1])
    splash = source("demo/Game/maps/splash.zullmap")
    damaged = {
        "end_tag_mismatch": splash.replace(b"</SCHEMA>", b"</SCHEME>", 1),
        "unquoted_value": splash.replace(b'NAME="Splash"', b"NAME=Splash", 1),
        "unclosed_comment": splash.replace(b" -->", b" --", 1),
        "stray_ampersand": splash.replace(b"<PROPERTY NAME=\"Visible\">0", b"<PROPERTY NAME=\"Visible\">&0", 1),
        "latin1_byte": splash.replace(b"The splash map", b"The spl\xe4sh map", 1),
        "declared_encoding": splash.replace(b'version="1.0"', b'version="1.0" encoding="windows-1252"', 1),
        "two_roots": splash + b"<HIERARCHY/>\n",
        "utf16": b"\xff\xfe" + source("demo/Game/maps/profile.zullmap").decode().encode("utf-16-le"),
    }
    for name, data in damaged.items():
        assert data != splash, name
        write("xml", name + ".zullmap", data)


def pack_index(build):
    tool = os.path.join(build, "tools", "tovik_packtool")
    if not os.path.exists(tool):
        print("no %s: the pack index seeds are left as they are" % tool)
        return
    with tempfile.TemporaryDirectory() as work:
        game = os.path.join(work, "Game")
        os.makedirs(os.path.join(game, "sounds"))
        shutil.copy(os.path.join(ROOT, "demo/Game/loadinfo.xml"), game)
        shutil.copy(os.path.join(ROOT, "demo/Game/zull.zullfont"), game)
        shutil.copy(os.path.join(ROOT, "demo/Game/sounds/click.snd"), os.path.join(game, "sounds"))
        shutil.copy(os.path.join(ROOT, "demo/Game/textures/_whitetex.png"), game)
        subprocess.run([tool, game, os.path.join(work, "Game")], check=True)
        with open(os.path.join(work, "Game.zul"), "rb") as f:
            write("pack_index", "game.zul", f.read())
        small = os.path.join(work, "Small")
        os.makedirs(small)
        shutil.copy(os.path.join(ROOT, "demo/Game/sounds/wheel_turn.snd"), small)
        subprocess.run([tool, small, os.path.join(work, "Small")], check=True)
        with open(os.path.join(work, "Small.zul"), "rb") as f:
            write("pack_index", "small.zul", f.read())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    textures()
    load_info()
    atlas()
    animated_image()
    lipsync()
    font_desc()
    font_face()
    board_save_string()
    stream()
    texts()
    xml()
    pack_index(build)


if __name__ == "__main__":
    main()
