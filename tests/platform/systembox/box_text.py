"""The quit's system box in German, drawn by SDL's real box on the virtual screen (DISPLAY), against the same
box drawn from the text with plain quotes in a UTF-8 locale: the two pictures are the same. The German box
is shown as a session without LANG shows it (the C locale), so that its letters outside ASCII are drawn only
when the box's child runs in a UTF-8 locale, and its „ “ are drawn right only as plain quotes.

    box_text.py TESTS_PLATFORM TEXTS_FILE SECONDS OUTPUT_FOLDER

TESTS_PLATFORM shows one box (Win32MessageBox.DISABLED_ShowsTheBoxOfTheEnvironment); TEXTS_FILE is the
demo's German texts. Exits 0 when the pictures match within the seconds, 1 otherwise, with both pictures
(PNG) in OUTPUT_FOLDER.
"""
import ctypes
import os
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zlib

SHEET = "{urn:schemas-microsoft-com:office:spreadsheet}"
CAPTION = "Tovik box text check"
# The typographic quotes of German, French and English and the plain ones a box draws in their place.
PLAIN = {"\u201e": '"', "\u201c": '"', "\u201d": '"', "\u201a": "'", "\u2018": "'", "\u2019": "'"}

# Xlib as the screen's pixel reader opens it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts", "lib"))
from screen_probe import ALL_PLANES, Z_PIXMAP, x11  # noqa: E402

x11.XDestroyImage.argtypes = [ctypes.c_void_p]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def texts(path):
    """The key -> text pairs of a texts workbook."""
    pairs = {}
    for row in ElementTree.parse(path).getroot().iter(SHEET + "Row"):
        data = row.findall(SHEET + "Cell/" + SHEET + "Data")
        if len(data) >= 2 and data[0].text:
            pairs[data[0].text.strip()] = data[1].text or ""
    return pairs


def show_box(program, locale, words):
    """The program showing the retry box with the words (text, retry, cancel), in the locale given (None:
    the environment names none, the C locale)."""
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE")}
    if locale:
        env["LC_ALL"] = locale
    env.update({"TOVIK_TEST_BOX_TEXT": words[0], "TOVIK_TEST_BOX_CAPTION": CAPTION,
                "TOVIK_TEST_BOX_RETRY": words[1], "TOVIK_TEST_BOX_CANCEL": words[2]})
    return subprocess.Popen([program, "--gtest_also_run_disabled_tests",
                             "--gtest_filter=Win32MessageBox.DISABLED_ShowsTheBoxOfTheEnvironment"],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def box_geometry():
    """Where the box of the caption is on the screen, (x, y, width, height), or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    for line in tree.splitlines():
        if '"%s"' % CAPTION in line:
            window = line.split()[0]
            info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
            if "IsViewable" not in info:
                continue
            values = {}
            for entry in info.splitlines():
                name, _, value = entry.strip().partition(":")
                values[name] = value.strip()
            return tuple(int(values[n]) for n in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                                                  "Height"))
    return None


def picture(display, root, geometry):
    """The pixels of the screen in the rectangle, 4 bytes each."""
    x, y, width, height = geometry
    image = x11.XGetImage(display, root, x, y, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    fields = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    rows = ctypes.string_at(fields.data, fields.bytes_per_line * height)
    pixels = b"".join(rows[r * fields.bytes_per_line:r * fields.bytes_per_line + 4 * width]
                      for r in range(height))
    x11.XDestroyImage(image)
    return pixels


def drawn(pixels):
    """A box with more than its background and a button's face on it: its text is drawn."""
    return pixels is not None and len({pixels[i:i + 4] for i in range(0, len(pixels), 4)}) > 3


def write_png(path, geometry, pixels):
    width, height = geometry[2], geometry[3]
    rows = b"".join(b"\0" + b"".join(bytes((pixels[i + 2], pixels[i + 1], pixels[i]))
                                     for i in range(r * width * 4, (r + 1) * width * 4, 4))
                    for r in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def main(argv):
    program, texts_file, seconds, output = argv[1], argv[2], float(argv[3]), argv[4]
    deadline = time.monotonic() + seconds
    german = texts(texts_file)
    words = [german[k] for k in ("SAVE_FAILED_DISK_FULL_AT_QUIT", "SAVE_TRY_AGAIN", "SAVE_QUIT_WITHOUT")]
    if not any(quote in words[0] for quote in PLAIN):
        print("the German quit text holds no typographic quote: nothing to check")
        return 1
    plain = ["".join(PLAIN.get(c, c) for c in w) for w in words]
    display = x11.XOpenDisplay(None)
    if not display:
        print("no display")
        return 1
    root = x11.XDefaultRootWindow(display)
    os.makedirs(output, exist_ok=True)

    # The reference: the plain quotes' box in a UTF-8 locale, once its picture holds still for a second (a
    # box held up mid-draw on a loaded machine holds still for a moment too).
    reference = show_box(program, "C.UTF-8", plain)
    try:
        seen, steady, geometry = None, 0, None
        while steady < 10:
            if time.monotonic() > deadline or reference.poll() is not None:
                print("the reference box did not come up and hold still")
                return 1
            time.sleep(0.1)
            geometry = box_geometry()
            now = picture(display, root, geometry) if geometry else None
            steady = steady + 1 if drawn(now) and now == seen else 0
            seen = now
        write_png(os.path.join(output, "plain_utf8.png"), geometry, seen)
    finally:
        reference.kill()
        reference.wait()
    while box_geometry() is not None:
        if time.monotonic() > deadline:
            print("the reference box did not go")
            return 1
        time.sleep(0.1)

    # The German text in the C locale: the same picture once the box is drawn.
    box = show_box(program, None, words)
    try:
        got, where = None, None
        while time.monotonic() < deadline and box.poll() is None:
            where = box_geometry()
            got = picture(display, root, where) if where else None
            if where == geometry and got == seen:
                return 0
            time.sleep(0.1)
        if got is not None:
            write_png(os.path.join(output, "german_c_locale.png"), where, got)
        differing = (sum(got[i:i + 4] != seen[i:i + 4] for i in range(0, len(seen), 4))
                     if got is not None and where == geometry else "all")
        print("the German box is not drawn as the plain one: box %s against %s, %s pixels differ; see %s"
              % (where, geometry, differing, output))
        return 1
    finally:
        box.kill()
        box.wait()


sys.exit(main(sys.argv))
