"""Reads pixels of the virtual screen's root window through Xlib (which SDL's X11 video brings along).

    screen_probe.py pixel X Y                 prints the pixel's colour as "r g b"
    screen_probe.py all SECONDS PROBE...      until every probe holds at once ("x y r g b [tolerance]", or
                                              "!x y r g b [tolerance]" for a colour the pixel does not show)
    screen_probe.py which SECONDS NAME PROBE... until one named probe holds; prints the first one's name

The watches read over one connection about a hundred times a second, so that a picture shown briefly is not
missed. Exit status 0 when the answer came, 1 otherwise (no display, the time ran out).
"""
import ctypes
import ctypes.util
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
Z_PIXMAP, ALL_PLANES = 2, (1 << 64) - 1


def pixel(display, root, x, y):
    image = x11.XGetImage(display, root, x, y, 1, 1, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    value = x11.XGetPixel(image, 0, 0)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def probe(text):
    negated = text.startswith("!")
    v = [int(n) for n in text.lstrip("!").split()]
    return negated, v[0], v[1], tuple(v[2:5]), v[5] if len(v) > 5 else 40


def shows(display, root, x, y, want, tolerance):
    got = pixel(display, root, x, y)
    return got is not None and sum((a - b) ** 2 for a, b in zip(got, want)) <= tolerance * tolerance


def main(argv):
    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    root = x11.XDefaultRootWindow(display)
    mode = argv[1]
    if mode == "pixel":
        got = pixel(display, root, int(argv[2]), int(argv[3]))
        if got is None:
            return 1
        print("%d %d %d" % got)
        x11.XCloseDisplay(display)
        return 0
    end = time.monotonic() + float(argv[2])
    if mode == "all":
        probes = [probe(text) for text in argv[3:]]
        held = lambda: all(shows(display, root, x, y, w, t) != n for n, x, y, w, t in probes)
    else:
        named = [(name, probe(text)) for name, text in zip(argv[3::2], argv[4::2])]

        def held():
            for name, (_, x, y, w, t) in named:
                if shows(display, root, x, y, w, t):
                    print(name)
                    return True
            return False
    while time.monotonic() < end:
        if held():
            return 0
        time.sleep(0.01)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
