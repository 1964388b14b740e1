"""Small media writers for the demo game: RGBA canvases saved as PNG, a 5x7 pixel font
(used for baked button texts and for the game's bitmap font), WAV tones and a Windows icon.
Standard library only, so the demo can be rebuilt on any machine with Python 3."""

import math
import struct
import zlib


# ---------------------------------------------------------------------------------------------
# Canvas and PNG

class Canvas:
    """RGBA pixels, origin top left."""

    def __init__(self, w, h, color=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(color) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255.0 if len(c) > 3 else 1.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(round(c[i] * a + p[i] * (1 - a)))
            p[3] = max(p[3], c[3] if len(c) > 3 else 255)

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for yy in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for xx in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(xx, yy, c)

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def ring(self, cx, cy, r, width, c):
        for yy in range(int(cy - r) - 1, int(cy + r) + 2):
            for xx in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(xx + 0.5 - cx, yy + 0.5 - cy)
                if r - width <= d <= r:
                    self.put(xx, yy, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for yy in range(int(min(ys)), int(max(ys)) + 1):
            for xx in range(self.w):
                if _inside(xx + 0.5, yy + 0.5, pts):
                    self.put(xx, yy, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, c)

    def vgradient(self, top, bottom):
        for yy in range(self.h):
            t = yy / max(1, self.h - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
            for xx in range(self.w):
                self.px[yy * self.w + xx] = list(c)

    def text(self, s, x, y, scale, c):
        """Draws text in the 5x7 font with its top left at (x, y)."""
        for ch in s.upper():
            rows = GLYPHS.get(ch)
            if rows:
                for gy, row in enumerate(rows):
                    for gx, bit in enumerate(row):
                        if bit == '#':
                            self.rect(x + gx * scale, y + gy * scale, scale, scale, c)
            x += 6 * scale

    def text_centered(self, s, scale, c, dy=0):
        w = len(s) * 6 * scale - scale
        self.text(s, (self.w - w) // 2, (self.h - 7 * scale) // 2 + dy, scale, c)

    def blit(self, other, x, y):
        for yy in range(other.h):
            base = (y + yy) * self.w + x
            for xx in range(other.w):
                self.px[base + xx] = list(other.px[yy * other.w + xx])

    def png(self):
        raw = bytearray()
        for yy in range(self.h):
            raw.append(0)
            for p in self.px[yy * self.w:(yy + 1) * self.w]:
                raw.extend(p)
        return _png_bytes(self.w, self.h, 6, bytes(raw))


def _inside(x, y, pts):
    n, inside = len(pts), False
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            inside = not inside
    return inside


def _chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)


def _png_bytes(w, h, color_type, raw):
    header = struct.pack('>IIBBBBB', w, h, 8, color_type, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header)
            + _chunk(b'IDAT', zlib.compress(raw, 9)) + _chunk(b'IEND', b''))


def rgb_png(w, h, row_fn):
    """An RGB PNG whose rows come from row_fn(y) -> bytes of w*3 (cheap for large images)."""
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(row_fn(y))
    return _png_bytes(w, h, 2, bytes(raw))


# ---------------------------------------------------------------------------------------------
# 5x7 pixel font

_FONT = """
A .###. #...# #...# ##### #...# #...# #...#
B ####. #...# #...# ####. #...# #...# ####.
C .###. #...# #.... #.... #.... #...# .###.
D ####. #...# #...# #...# #...# #...# ####.
E ##### #.... #.... ####. #.... #.... #####
F ##### #.... #.... ####. #.... #.... #....
G .###. #...# #.... #.### #...# #...# .####
H #...# #...# #...# ##### #...# #...# #...#
I .###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.
J ..### ...#. ...#. ...#. ...#. #..#. .##..
K #...# #..#. #.#.. ##... #.#.. #..#. #...#
L #.... #.... #.... #.... #.... #.... #####
M #...# ##.## #.#.# #.#.# #...# #...# #...#
N #...# #...# ##..# #.#.# #..## #...# #...#
O .###. #...# #...# #...# #...# #...# .###.
P ####. #...# #...# ####. #.... #.... #....
Q .###. #...# #...# #...# #.#.# #..#. .##.#
R ####. #...# #...# ####. #.#.. #..#. #...#
S .#### #.... #.... .###. ....# ....# ####.
T ##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..
U #...# #...# #...# #...# #...# #...# .###.
V #...# #...# #...# #...# #...# .#.#. ..#..
W #...# #...# #...# #.#.# #.#.# #.#.# .#.#.
X #...# #...# .#.#. ..#.. .#.#. #...# #...#
Y #...# #...# .#.#. ..#.. ..#.. ..#.. ..#..
Z ##### ....# ...#. ..#.. .#... #.... #####
0 .###. #...# #..## #.#.# ##..# #...# .###.
1 ..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.
2 .###. #...# ....# ...#. ..#.. .#... #####
3 ####. ....# ....# .###. ....# ....# ####.
4 ...#. ..##. .#.#. #..#. ##### ...#. ...#.
5 ##### #.... ####. ....# ....# #...# .###.
6 .###. #.... #.... ####. #...# #...# .###.
7 ##### ....# ...#. ..#.. .#... .#... .#...
8 .###. #...# #...# .###. #...# #...# .###.
9 .###. #...# #...# .#### ....# ....# .###.
! ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..
? .###. #...# ....# ...#. ..#.. ..... ..#..
. ..... ..... ..... ..... ..... ..... ..#..
, ..... ..... ..... ..... ..... ..#.. .#...
: ..... ..#.. ..... ..... ..... ..#.. .....
- ..... ..... ..... .###. ..... ..... .....
+ ..... ..#.. ..#.. ##### ..#.. ..#.. .....
/ ....# ....# ...#. ..#.. .#... #.... #....
' ..#.. ..#.. ..... ..... ..... ..... .....
% ##..# ##..# ...#. ..#.. .#... #..## #..##
"""

GLYPHS = {' ': ['.....'] * 7}
for _line in _FONT.strip().splitlines():
    _parts = _line.split()
    GLYPHS[_parts[0]] = _parts[1:]


def bitmap_font(face, png_name, scale=2):
    """A BMFont text descriptor and its page image for the 5x7 font at the given scale.
    Lower-case letters share the upper-case glyphs."""
    cw, ch = 5 * scale, 7 * scale
    chars = sorted(GLYPHS)
    cols = 12
    rows = (len(chars) + cols - 1) // cols
    page = Canvas(cols * (cw + 2), rows * (ch + 2))
    lines = []
    places = {}
    for i, c in enumerate(chars):
        x, y = (i % cols) * (cw + 2) + 1, (i // cols) * (ch + 2) + 1
        page.text(c, x, y, scale, (255, 255, 255, 255))
        places[c] = (x, y)
    codes = []
    for c in chars:
        codes.append((ord(c), c))
        if c.isalpha():
            codes.append((ord(c.lower()), c))
    codes.sort()
    lines.append('info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 '
                 'smooth=0 aa=1 padding=0,0,0,0 spacing=2,2' % (face, ch + 2 * scale))
    lines.append('common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0'
                 % (ch + 2 * scale, ch, page.w, page.h))
    lines.append('page id=0 file="%s"' % png_name)
    lines.append('chars count=%d' % len(codes))
    for code, c in codes:
        x, y = places[c]
        w, h = (0, 0) if c == ' ' else (cw, ch)
        lines.append('char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=0 yoffset=%d '
                     'xadvance=%d page=0 chnl=15' % (code, x, y, w, h, scale, cw + scale))
    return '\n'.join(lines) + '\n', page.png()


# ---------------------------------------------------------------------------------------------
# Sound

def wav(notes, rate=11025, volume=0.5):
    """8-bit mono WAV of (frequency Hz or 0 for rest, seconds, wave) notes; wave is 'square',
    'sine' or 'noise'. Each note has a short attack and a decay so that notes do not click."""
    data = bytearray()
    seed = 12345
    for freq, secs, shape in notes:
        n = int(rate * secs)
        for i in range(n):
            t = i / rate
            env = min(1.0, i / (rate * 0.005)) * (1.0 - i / n) ** 1.5
            if freq == 0:
                v = 0.0
            elif shape == 'square':
                v = 1.0 if math.sin(2 * math.pi * freq * t) >= 0 else -1.0
            elif shape == 'noise':
                seed = (seed * 1103515245 + 12345) & 0x7fffffff
                v = (seed / 0x7fffffff) * 2 - 1
            else:
                v = math.sin(2 * math.pi * freq * t)
            data.append(int(128 + 127 * volume * env * v))
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
    return (b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE' + b'fmt '
            + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + bytes(data))


# ---------------------------------------------------------------------------------------------
# Windows icon

def ico(canvas):
    """A one-image .ico holding a 32-bit DIB of the canvas (which must be square, <= 256)."""
    w, h = canvas.w, canvas.h
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = canvas.px[y * w + x]
            pixels.extend((b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    mask = bytes(mask_row * h)
    dib = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = dib + bytes(pixels) + mask
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return header + entry + image
