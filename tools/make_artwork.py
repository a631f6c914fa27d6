#!/usr/bin/python3
"""Draws every image of Quillcase and writes them as assets/<id>.gif.

Usage:  /usr/bin/python3 tools/make_artwork.py [--check]

Without arguments it writes every GIF into assets/ and the contact sheet
docs/assets.png. With --check it only builds everything in memory and
compares it with the committed files (exit status 1 when they differ).

Needs Debian's python3-pil, fonts-dejavu-core (title lettering, icon
letters), xfonts-75dpi (the bitmap Helvetica of the three glyph strips:
ASCII, Latin-1 and Latin Extended-A) and xfonts-cronyx-75dpi (their
Cyrillic).
The output is deterministic: no time stamps, no random numbers without a
fixed seed, and our own GIF writer, so the same inputs give the same bytes.

Sections: GIF writing - palettes - glyph strips - masks and stamps -
paper textures - toolbar icons - pencils - dialog pieces - colour grid -
title picture - contact sheet - main.
"""

import gzip
import io
import math
import os
import random
import struct
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BITMAP_FONTS = "/usr/share/fonts/X11/75dpi"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SKIPPED = 77  # exit status of --check when the packages are not installed (a skipped test)

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    if __name__ == "__main__" and "--check" in sys.argv[1:]:
        print("python3-pil is not installed; nothing checked")
        sys.exit(SKIPPED)
    raise
SS = 4  # supersampling factor for the anti-aliased icons

# ---------------------------------------------------------------- GIF writing


def lzw_encode(indices, min_code_size):
    """GIF-flavoured LZW, codes packed least significant bit first."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    code_size = min_code_size + 1
    table = {}
    next_code = end + 1
    emit(clear, code_size)
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, code_size)
        if next_code < 4095:
            table[key] = next_code
            next_code += 1
            # The decoder widens its codes once its table reaches this size.
            if next_code - 1 == (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear, code_size)
            table = {}
            next_code = end + 1
            code_size = min_code_size + 1
        prefix = k
    emit(prefix, code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif_bytes(width, height, palette, indices):
    """GIF89a, one frame, not interlaced, global palette, no extensions."""
    bits = 1
    while (1 << bits) < len(palette):
        bits += 1
    table = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    head = bytearray(b"GIF89a")
    head += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    head += bytes([0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0])
    for r, g, b in table:
        head += bytes([r, g, b])
    head += b"," + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
    min_code_size = max(2, bits)
    data = lzw_encode(indices, min_code_size)
    head.append(min_code_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        head.append(len(chunk))
        head += chunk
    head += b"\x00;"
    return bytes(head)

# ------------------------------------------------------------------ palettes


def to_gif(image):
    """An RGB image as GIF bytes: its own colours when there are at most 256,
    otherwise a median-cut palette without dithering."""
    image = image.convert("RGB")
    colours = image.getcolors(256)
    if colours is None:
        image = image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).convert("RGB")
        colours = image.getcolors(256)
    palette = sorted(c for _, c in colours)
    lookup = {c: i for i, c in enumerate(palette)}
    indices = [lookup[p] for p in image.getdata()]
    return gif_bytes(image.width, image.height, palette, indices)


def grey_of_weight(weight):
    """The grey whose mask weight (green >> 3 after truncation to 565) is weight."""
    return weight * 255 // 31


def grey_image(rows):
    h = len(rows)
    w = len(rows[0])
    image = Image.new("RGB", (w, h))
    for y, row in enumerate(rows):
        for x, weight in enumerate(row):
            v = grey_of_weight(weight)
            image.putpixel((x, y), (v, v, v))
    return image


def mask_from_alpha(rgba):
    a = rgba.getchannel("A")
    return Image.merge("RGB", (a, a, a))


def flat_colour(rgba, fill):
    """The colour part of an icon; fully transparent pixels get one fixed colour
    so that they do not cost palette entries."""
    out = Image.new("RGB", rgba.size, fill)
    out.paste(rgba.convert("RGB"), mask=rgba.getchannel("A").point(lambda a: 255 if a else 0))
    return out


def supersampled(w, h, draw_function):
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw_function(ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.Resampling.BOX)

# ------------------------------------------------------------- glyph strips

# The code points of a strip's runs, in strip order; StripFont::characterOrder
# in raster/strip_font.cpp is the same list. The second underscore takes the
# 96th run, which the older strips ended with.
ASCII_COUNT = 96
ORDER = ([chr(c) for c in range(32, 127)] + ["_"] + [chr(c) for c in range(0xA0, 0x17F)] +
         [chr(c) for c in range(0x400, 0x460)] + ["\u0490", "\u0491"])


class PcfGlyph:
    def __init__(self, advance, left, right, ascent, descent, ink):
        self.advance, self.left, self.right, self.ascent, self.descent = advance, left, right, ascent, descent
        self.ink = ink  # (x, y) pixels, x from the origin, y from the baseline (negative above it)


def read_pcf(path):
    """The glyphs of a PCF bitmap font by code point (ISO 10646 fonts have
    more than 256 codes, which PIL's reader does not take). Reads the metrics,
    bitmaps and encodings tables; each table says its own byte order."""
    with gzip.open(path) as f:
        data = f.read()
    assert data[:4] == b"\x01fcp", path
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = offset
    metrics_table, bitmaps_table, encodings_table = 1 << 2, 1 << 3, 1 << 5

    def table(kind):
        (fmt,) = struct.unpack_from("<i", data, tables[kind])
        return fmt, ">" if fmt & 4 else "<", tables[kind] + 4

    fmt, end, at = table(metrics_table)
    metrics = []
    if fmt & 0x100:  # compressed: one byte a field, offset by 0x80
        (n,) = struct.unpack_from(end + "h", data, at)
        at += 2
        for _ in range(n):
            metrics.append(tuple(b - 0x80 for b in data[at:at + 5]))
            at += 5
    else:
        (n,) = struct.unpack_from(end + "i", data, at)
        at += 4
        for _ in range(n):
            metrics.append(struct.unpack_from(end + "hhhhh", data, at))
            at += 12
    fmt, end, at = table(bitmaps_table)
    assert fmt & 8, "bitmaps with the most significant bit first"
    pad = 1 << (fmt & 3)
    (n,) = struct.unpack_from(end + "i", data, at)
    offsets = struct.unpack_from(end + "%di" % n, data, at + 4)
    base = at + 4 + 4 * n + 16
    fmt, end, at = table(encodings_table)
    first_col, last_col, first_row, last_row, _ = struct.unpack_from(end + "hhhhh", data, at)
    at += 10
    glyphs = {}
    for row in range(first_row, last_row + 1):
        for col in range(first_col, last_col + 1):
            (index,) = struct.unpack_from(end + "H", data, at)
            at += 2
            if index == 0xFFFF:
                continue
            left, right, advance, ascent, descent = metrics[index]
            stride = ((right - left + 7) // 8 + pad - 1) // pad * pad
            ink = []
            for y in range(ascent + descent):
                line = base + offsets[index] + y * stride
                for x in range(right - left):
                    if data[line + x // 8] & (0x80 >> (x % 8)):
                        ink.append((left + x, y - ascent))
            glyphs[row * 256 + col] = PcfGlyph(advance, left, right, ascent, descent, ink)
    return glyphs


PCF_CACHE = {}


def load_pcf(name):
    if name not in PCF_CACHE:
        PCF_CACHE[name] = read_pcf(os.path.join(BITMAP_FONTS, name + ".pcf.gz"))
    return PCF_CACHE[name]


def left_arrow_glyph():
    """A delete arrow for the keyboard font: (advance, bitmap rows relative to baseline)."""
    art = [
        "...#......",
        "..##......",
        ".#########",
        "##########",
        ".#########",
        "..##......",
        "...#......",
    ]
    return 11, -7, art


TIGHT = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ.:!?")

# A larger asterisk for the main font: the password field shows one per digit.
BIG_ASTERISK = (6, -7, [
    "..#..",
    "#.#.#",
    ".###.",
    "#.#.#",
    "..#..",
])


# Rows of a strip: 0 the markers, 1..2 above the line (the accents of
# capitals: É rises 11 rows above the baseline, Ů 12), 3..16 the line of 14
# rows that the older strips had as rows 1..14 (so English text is drawn
# exactly as before), 17 below the line (the comma accents of bold Latvian).
# Column 0 marks the rows outside the line white.
ROWS_ABOVE, LINE_ROWS, ROWS_BELOW = 2, 14, 1
STRIP_HEIGHT = 1 + ROWS_ABOVE + LINE_ROWS + ROWS_BELOW
BASELINE = ROWS_ABOVE + 11  # 2 blank rows above the capitals, 3 for descenders

# The composed letters Cronyx lacks: Cyrillic base, Latin letter with the
# accent, its Latin base.
COMPOSED = {0x400: (0x415, 0xC8, 0x45), 0x40D: (0x418, 0xC8, 0x45), 0x450: (0x435, 0xE8, 0x65),
            0x45D: (0x438, 0xE8, 0x65)}


def ink_columns(ink):
    return min(x for x, _ in ink), max(x for x, _ in ink)


def cyrillic_glyphs(latin, cyrillic):
    """U+0400..U+045F and the Ukrainian Ґ ґ from the Cronyx Helvetica, to sit beside the Adobe one:
    both share the baseline, the cap height (8) and the x-height (6), but the
    Cronyx letters are narrower, so each Cyrillic advance grows by the
    whole pixels of the mean by which Cronyx's own ASCII letters are narrower
    (1 in the regular weight, 0 in the bold)."""
    letters = [ord(c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"]
    widen = sum(latin[c].advance - cyrillic[c].advance for c in letters) // len(letters)
    glyphs = {}
    for code in list(range(0x400, 0x460)) + [0x490, 0x491]:
        if code in cyrillic:
            glyph = cyrillic[code]
            glyphs[code] = (glyph.advance + widen, list(glyph.ink))
            continue
        base, accented, latin_base = COMPOSED[code]
        accent = sorted(set(latin[accented].ink) - set(latin[latin_base].ink))
        lo, hi = ink_columns(latin[latin_base].ink)
        clo, chi = ink_columns(cyrillic[base].ink)
        shift = (clo + chi) // 2 - (lo + hi) // 2
        glyphs[code] = (cyrillic[base].advance + widen,
                        list(cyrillic[base].ink) + [(x + shift, y) for x, y in accent])
    return glyphs


def glyph_strip(font_name, cyrillic_name, width, fg, bg, space=None, arrow_at_x=False, tight=False, drawn=None):
    """The first 96 glyphs (ASCII and the second underscore) are spread over
    width as the older strips were; the rest of ORDER follows, one blank
    column before each. tight: capitals and a few marks lose their blank left
    column, so that they stand one pixel closer to the letter before them.
    drawn: glyphs of our own by character, as (advance, top row from the
    baseline, rows)."""
    pcf = load_pcf(font_name)
    cyrillic = cyrillic_glyphs(pcf, load_pcf(cyrillic_name))
    glyphs = []
    for i, ch in enumerate(ORDER):
        own = (drawn or {}).get(ch)
        if arrow_at_x and ch == "x":
            own = left_arrow_glyph()
        if own:
            advance, top, art = own
            glyphs.append((advance, [(x, top + y) for y, row in enumerate(art) for x, c in enumerate(row) if c == "#"]))
            continue
        if ord(ch) >= 0x400:
            advance, ink = cyrillic[ord(ch)]
            left = ink_columns(ink)[0]
        else:
            glyph = pcf[ord(ch)]
            advance, ink, left = glyph.advance, list(glyph.ink), glyph.left
        if ch in " \u00a0" and space is not None:
            advance = space
        capital = ch in TIGHT or (i >= ASCII_COUNT and unicodedata.category(ch) == "Lu")
        if tight and capital and ink and left >= 1:
            ink = [(x - 1, y) for x, y in ink]
            advance -= 1
        if i >= ASCII_COUNT and ink:
            # The accents of i may overhang the advance: the glyph widens so
            # that no pixel is lost.
            lo, hi = ink_columns(ink)
            if lo < 0:
                ink = [(x - lo, y) for x, y in ink]
                advance -= lo
                hi -= lo
            advance = max(advance, hi + 1)
            assert all(1 <= BASELINE + y < STRIP_HEIGHT for _, y in ink), (font_name, hex(ord(ch)))
        glyphs.append((advance, ink))
    ascii_glyphs = glyphs[:ASCII_COUNT]
    total = sum(a for a, _ in ascii_glyphs)
    gaps = ASCII_COUNT + 1
    spare = width - total
    assert spare >= gaps, (font_name, total, width)
    full_width = width + sum(a + 1 for a, _ in glyphs[ASCII_COUNT:])
    strip = Image.new("RGB", (full_width, STRIP_HEIGHT), bg)
    for y in list(range(1, 1 + ROWS_ABOVE)) + list(range(STRIP_HEIGHT - ROWS_BELOW, STRIP_HEIGHT)):
        strip.putpixel((0, y), (255, 255, 255))
    x = 0
    for i, (advance, ink) in enumerate(glyphs):
        if i < ASCII_COUNT:
            x += spare * (i + 1) // gaps - spare * i // gaps
        else:
            x += 1
        for dx in range(advance):
            strip.putpixel((x + dx, 0), (255, 255, 255))
        for px, py in ink:
            # The ASCII glyphs keep the older strips' clipping to the line.
            if 0 <= px < advance and (1 + ROWS_ABOVE if i < ASCII_COUNT else 1) <= BASELINE + py <= ROWS_ABOVE + 14:
                strip.putpixel((x + px, BASELINE + py), fg)
            elif i >= ASCII_COUNT:
                strip.putpixel((x + px, BASELINE + py), fg)
        x += advance
        if i == ASCII_COUNT - 1:
            assert width - x >= 1
            x = width - 1
    assert full_width - x >= 1
    return strip

# ------------------------------------------------------- masks and stamps

STAMP_MASKS = {
    209: [[0, 7, 0], [6, 23, 6], [0, 6, 0]],
    210: [[6, 16, 6], [14, 31, 14], [5, 15, 5]],
    211: [[0, 0, 9, 0, 0], [0, 9, 25, 9, 0], [9, 25, 31, 25, 9], [0, 9, 25, 9, 0], [0, 0, 9, 0, 0]],
    212: [[0, 5, 7, 5, 0], [5, 15, 31, 15, 5], [7, 31, 31, 31, 7], [5, 15, 31, 15, 5], [0, 5, 7, 5, 0]],
}
STAMP_MASKS[215] = STAMP_MASKS[212]


def white(w, h):
    return Image.new("RGB", (w, h), (255, 255, 255))

# ---------------------------------------------------------- paper textures


def texture(kind, seed):
    """A 40 x 40 grain as mask weights; the pencil laid through it shows the grain."""
    rnd = random.Random(seed)
    weights = [[31] * 40 for _ in range(40)]

    def put(x, y, w):
        weights[y % 40][x % 40] = max(0, min(31, w))

    for y in range(40):
        for x in range(40):
            n = rnd.random()
            if kind == "fine":
                w = 31 - int(n * n * 19)
            elif kind == "sand":
                w = 31 - (int(n * 22) if n > 0.55 else 0)
            elif kind == "coarse":
                cell = ((x // 3) * 7 + (y // 3) * 13) % 5
                w = 31 - cell * 4 - int(n * 6)
            elif kind == "canvas":
                a = (x % 4 < 2) != (y % 4 < 2)
                w = (15 if a else 31) - int(n * 4)
            elif kind == "laid":
                w = (16 if y % 3 == 0 else 31) - int(n * 3)
            elif kind == "chain":
                w = 31 - (14 if x % 6 == 0 else 0) - (6 if y % 2 == 0 else 0) - int(n * 3)
            elif kind == "hstripes":
                w = 31 if (y // 2) % 2 == 0 else 8
            elif kind == "vstripes":
                w = 31 if (x // 3) % 2 == 0 else 12
            elif kind == "diagonal":
                w = 31 if ((x + y) // 2) % 3 else 4
            elif kind == "dots":
                dx, dy = (x % 5) - 2, (y % 5) - 2
                w = 4 if dx * dx + dy * dy <= 1 else 31
            elif kind == "grid":
                w = 6 if (x % 6 == 0 or y % 6 == 0) else 31
            elif kind == "checks":
                w = 31 if ((x // 5) + (y // 5)) % 2 == 0 else 14
            elif kind == "crosshatch":
                w = 31 - (13 if (x + y) % 4 == 0 else 0) - (13 if (x - y) % 4 == 0 else 0)
            elif kind == "bark":
                w = 31 - int(16 * (0.5 + 0.5 * math.sin(x * 0.9 + math.sin(y * 0.3) * 2.5))) - int(n * 5)
            else:
                w = 31
            put(x, y, w)
    return weights


# texture index order 0..14 and the image id of each, with its grain
TEXTURES = [
    (172, "plain"), (173, "fine"), (171, "sand"), (180, "coarse"), (181, "canvas"),
    (182, "laid"), (183, "chain"), (184, "hstripes"), (185, "vstripes"), (179, "diagonal"),
    (192, "dots"), (193, "grid"), (194, "checks"), (195, "crosshatch"), (191, "bark"),
]

# ----------------------------------------------------------- toolbar icons

INK = (52, 58, 92)          # outlines of icons
TOOL_BG = (186, 216, 244)   # what the toolbar roughly looks like behind opaque icons


def eraser_icon():
    """A worn block eraser standing up: white rubber with a slanted, rubbed-off
    top, in a light blue paper sleeve."""
    def draw(d, s):
        rubber = [(0.5 * s, 5 * s), (9.5 * s, 1 * s), (9.5 * s, 12 * s), (0.5 * s, 12 * s)]
        d.polygon(rubber, fill=(255, 255, 255), outline=INK, width=s)
        d.line([(2 * s, 5.5 * s), (8 * s, 3 * s)], fill=(214, 222, 236), width=s)
        d.rounded_rectangle([0.5 * s, 10 * s, 9.5 * s - 1, 22.5 * s - 1], radius=1.5 * s, fill=(130, 190, 250), outline=INK, width=s)
        for y in (14, 18):
            d.line([(1.5 * s, (y + 2) * s), (8.5 * s, y * s)], fill=(200, 230, 255), width=s)
    return supersampled(10, 23, draw)


def page_icon():
    def draw(d, s):
        d.polygon([(1 * s, 1 * s), (8.5 * s, 1 * s), (12 * s, 4.5 * s), (12 * s, 18 * s), (1 * s, 18 * s)], fill=(255, 255, 255), outline=INK, width=s)
        d.polygon([(8.5 * s, 1 * s), (8.5 * s, 4.5 * s), (12 * s, 4.5 * s)], fill=(200, 212, 235), outline=INK, width=s)
        for y in (8, 11, 14):
            d.line([(3.5 * s, y * s), (9.5 * s, y * s)], fill=(190, 205, 230), width=s)
    return supersampled(13, 19, draw)


def close_icon():
    def draw(d, s):
        d.ellipse([0, 1 * s, 13 * s - 1, 14 * s - 1], fill=(150, 20, 25))
        d.ellipse([0.8 * s, 1.8 * s, 12.2 * s - 1, 13.2 * s - 1], fill=(232, 48, 44))
        d.ellipse([3 * s, 2.4 * s, 9 * s, 5 * s], fill=(245, 120, 110))
        d.line([(4 * s, 4.5 * s), (9 * s, 10.5 * s)], fill=(255, 255, 255), width=int(1.9 * s))
        d.line([(9 * s, 4.5 * s), (4 * s, 10.5 * s)], fill=(255, 255, 255), width=int(1.9 * s))
    return supersampled(13, 15, draw)


def floppy_icon():
    """Drawn without a mask, so the corners carry the toolbar colour."""
    def draw(d, s):
        d.rectangle([0, 0, 17 * s, 18 * s], fill=TOOL_BG)
        d.polygon([(0.5 * s, 0.5 * s), (14 * s, 0.5 * s), (16.5 * s, 3 * s), (16.5 * s, 17.5 * s), (0.5 * s, 17.5 * s)], fill=(46, 96, 200), outline=(24, 44, 110), width=s)
        d.rectangle([4 * s, 1 * s, 12.5 * s, 6.5 * s], fill=(205, 212, 222))
        d.rectangle([9.5 * s, 2 * s, 11.5 * s, 5.5 * s], fill=(70, 80, 100))
        d.rectangle([3 * s, 9.5 * s, 14 * s, 17 * s], fill=(255, 255, 255))
        d.line([(4.5 * s, 12 * s), (12.5 * s, 12 * s)], fill=(230, 90, 90), width=s)
        d.line([(4.5 * s, 14.5 * s), (12.5 * s, 14.5 * s)], fill=(150, 170, 210), width=s)
    return supersampled(17, 18, draw).convert("RGB")


def paper_frame():
    image = Image.new("RGB", (14, 19), (255, 255, 255))
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, 13, 18], outline=(40, 44, 70))
    return image


def cup_icon():
    colours = [(230, 40, 40), (250, 180, 20), (40, 170, 60), (40, 110, 230), (170, 60, 200)]

    def draw(d, s):
        for i, c in enumerate(colours):
            x = (2.2 + i * 2.6) * s
            top = (1.5 + (i % 2) * 2.5) * s
            d.polygon([(x, top + 2.5 * s), (x + 1.2 * s, top), (x + 2.4 * s, top + 2.5 * s)], fill=(240, 205, 160))
            d.polygon([(x + 0.8 * s, top + 0.9 * s), (x + 1.2 * s, top), (x + 1.6 * s, top + 0.9 * s)], fill=c)
            d.rectangle([x, top + 2.5 * s, x + 2.4 * s, 14 * s], fill=c)
        d.polygon([(1 * s, 11 * s), (16 * s, 11 * s), (14.5 * s, 23.5 * s), (2.5 * s, 23.5 * s)], fill=(245, 140, 60), outline=(150, 70, 30), width=s)
        d.rectangle([3.5 * s, 15 * s, 13.5 * s, 17 * s], fill=(255, 200, 120))
    return supersampled(17, 24, draw)


def round_icon(symbol):
    """A 41-pixel disc in the top-right of its 45 x 45 image, which leaves a
    few clear pixels towards the message on its left."""
    def draw(d, s):
        cx, cy, r = 24.5, 22.5, 20.5
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=(34, 52, 110))
        r -= 2.5
        d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=(52, 84, 170))
        d.ellipse([(cx - 12) * s, (cy - 16) * s, (cx + 10) * s, (cy - 5) * s], fill=(78, 112, 196))
        font = ImageFont.truetype(DEJAVU_BOLD, 30 * s)
        box = d.textbbox((0, 0), symbol, font=font)
        x = cx * s - (box[2] - box[0]) / 2 - box[0]
        y = cy * s - (box[3] - box[1]) / 2 - box[1]
        d.text((x, y), symbol, font=font, fill=(255, 255, 255))
    return supersampled(45, 45, draw)


def page_digits():
    pcf = load_pcf("helvB12")
    image = Image.new("RGB", (100, 18), TOOL_BG)
    d = ImageDraw.Draw(image)
    for digit in range(10):
        x0 = 10 * digit
        d.polygon([(x0, 0), (x0 + 6, 0), (x0 + 9, 3), (x0 + 9, 17), (x0, 17)], fill=(255, 255, 255), outline=INK)
        d.polygon([(x0 + 6, 0), (x0 + 6, 3), (x0 + 9, 3)], fill=(200, 212, 235), outline=INK)
        glyph = pcf[ord("0") + digit]
        left = x0 + (10 - (glyph.right - glyph.left)) // 2
        for x, y in glyph.ink:
            image.putpixel((left + x - glyph.left, 14 + y), (30, 40, 110))
    return image


KEY_GREY = (218, 218, 218)


def pen_sizes():
    image = Image.new("RGB", (60, 21), KEY_GREY)
    d = ImageDraw.Draw(image)
    for k, r in enumerate((1, 2, 3, 5)):
        cx, cy = 15 * k + 7, 10
        d.ellipse([cx - r, cy - r, cx + r - (1 if r == 1 else 0), cy + r - (1 if r == 1 else 0)], fill=(30, 36, 70))
        d.rectangle([15 * k + 1, 1, 15 * k + 13, 19], outline=(120, 128, 150))
    return image


def pressures():
    image = Image.new("RGB", (60, 21), KEY_GREY)
    d = ImageDraw.Draw(image)
    shades = [(120, 150, 220), (80, 110, 200), (45, 70, 170), (20, 30, 110)]
    for k in range(4):
        d.rectangle([15 * k + 1, 1, 15 * k + 13, 19], outline=(120, 128, 150))
        for bar in range(4):
            x = 15 * k + 3 + bar * 3
            top = 15 - bar * 3
            if bar <= k:
                d.rectangle([x, top, x + 1, 17], fill=shades[k])
            else:
                d.rectangle([x, top, x + 1, 17], outline=(170, 174, 188))
    return image


def toolbar_bar():
    image = Image.new("RGB", (240, 28))
    for y in range(28):
        t = y / 27
        c = (int(228 - 60 * t), int(240 - 40 * t), int(255 - 12 * t))
        for x in range(240):
            image.putpixel((x, y), c)
    d = ImageDraw.Draw(image)
    d.line([(0, 0), (239, 0)], fill=(110, 150, 210))
    d.line([(0, 1), (239, 1)], fill=(255, 255, 255))
    return image

# ------------------------------------------------------------------ pencils


def pencil_parts():
    """(uncoloured pencil 166, colour mask 165, silhouette 208), tip up. The
    colour mask is white exactly over the painted body and the lead and black
    elsewhere; the base gives the wood cone and the dark edges of the body."""
    base = Image.new("RGB", (9, 28), (230, 200, 160))
    colour_mask = [[0] * 9 for _ in range(28)]
    wood = [(244, 210, 162), (230, 190, 138), (206, 160, 110)]
    edge = (62, 66, 84)

    def half_width(y):
        # the sharpened cone: rows 0..8 widen from the point to the body
        return min(4.5, 0.5 + y * 0.5)

    silhouette = supersampled(9, 28, lambda d, s: d.polygon(
        [(4.5 * s, 0), (8.999 * s, 8.5 * s), (8.999 * s, 28 * s), (0, 28 * s), (0, 8.5 * s)], fill=(255, 255, 255, 255)))
    for y in range(28):
        for x in range(9):
            if y >= 9:
                if x in (0, 8):
                    base.putpixel((x, y), edge)
                else:
                    base.putpixel((x, y), (128, 128, 128))
                    colour_mask[y][x] = 31
            elif abs(x + 0.5 - 4.5) <= half_width(y):
                if y <= 3:
                    base.putpixel((x, y), (60, 60, 60))   # the lead
                    colour_mask[y][x] = 31
                else:
                    base.putpixel((x, y), wood[0 if x < 3 else 1 if x < 6 else 2])
    return base, grey_image(colour_mask), mask_from_alpha(silhouette)

# ------------------------------------------------------------ dialog pieces


def button_face(top, bottom, edge, w=27, h=15, radius=4):
    def draw(d, s):
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=radius * s, fill=edge)
        inner = Image.new("RGBA", (w * s, h * s))
        for y in range(h * s):
            t = y / (h * s - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
            ImageDraw.Draw(inner).line([(0, y), (w * s, y)], fill=c + (255,))
        m = Image.new("L", (w * s, h * s), 0)
        ImageDraw.Draw(m).rounded_rectangle([s, s, w * s - 1 - s, h * s - 1 - s], radius=(radius - 1) * s, fill=255)
        d._image.paste(inner, (0, 0), m)
        d.line([(radius * s, 1.5 * s), ((w - radius) * s, 1.5 * s)], fill=(255, 255, 255), width=s // 2)
    face = supersampled(w, h, draw)
    return flat_colour(face, edge)


SYMBOL_SIZE = 9  # the tick and the cross beside the captions of the answer buttons
TICK_GREEN = (24, 128, 48)
CROSS_RED = (196, 32, 32)


def tick_symbol():
    """A bold tick, for the buttons that say yes (Ok, Yes)."""
    def draw(d, s):
        d.line([(1.2 * s, 4.6 * s), (3.6 * s, 7.2 * s), (7.9 * s, 1.4 * s)], fill=TICK_GREEN + (255,),
               width=int(2.1 * s), joint="curve")
    return supersampled(SYMBOL_SIZE, SYMBOL_SIZE, draw)


def cross_symbol():
    """A bold cross, for the buttons that say no (No, Cancel)."""
    def draw(d, s):
        for a, b in (((1.5, 1.5), (7.5, 7.5)), ((7.5, 1.5), (1.5, 7.5))):
            d.line([(a[0] * s, a[1] * s), (b[0] * s, b[1] * s)], fill=CROSS_RED + (255,), width=int(2.1 * s))
    return supersampled(SYMBOL_SIZE, SYMBOL_SIZE, draw)


def rounded_mask(w, h, radius):
    return mask_from_alpha(supersampled(w, h, lambda d, s: d.rounded_rectangle(
        [0, 0, w * s - 1, h * s - 1], radius=radius * s, fill=(255, 255, 255, 255))))


def title_face():
    image = Image.new("RGB", (40, 17))
    for y in range(17):
        t = y / 16
        c = (int(206 - 30 * t), int(214 - 28 * t), int(236 - 16 * t))
        for x in range(40):
            image.putpixel((x, y), c)
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, 39, 16], outline=(112, 124, 168))
    d.line([(1, 1), (38, 1)], fill=(240, 244, 255))
    return image

# --------------------------------------------------------------- colour grid


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return (round(r * 255), round(g * 255), round(b * 255))


def colour_grid():
    """8 columns by 10 rows: bright hues, pastels, deep and dark tones, skin and
    earth colours and a grey ramp from white to black."""
    cols, rows = 8, 10
    image = Image.new("RGB", (197, 237), (250, 246, 240))
    d = ImageDraw.Draw(image)
    hues = [0.0, 0.07, 0.14, 0.3, 0.47, 0.58, 0.72, 0.86]
    rows_of = [
        [hsv(h, 1.0, 1.0) for h in hues],
        [hsv(h, 0.65, 1.0) for h in hues],
        [hsv(h, 0.32, 1.0) for h in hues],
        [hsv(h, 0.15, 1.0) for h in hues],
        [hsv(h, 1.0, 0.75) for h in hues],
        [hsv(h, 0.9, 0.5) for h in hues],
        [hsv(h, 0.8, 0.3) for h in hues],
        [(255, 224, 196), (240, 196, 160), (222, 170, 128), (196, 136, 96), (160, 100, 60), (120, 72, 40), (86, 52, 30), (60, 36, 22)],
        [(255, 255, 255), (228, 228, 228), (200, 200, 200), (170, 170, 170), (140, 140, 140), (110, 110, 110), (80, 80, 80), (0, 0, 0)],
        [(255, 215, 0), (192, 192, 200), (205, 127, 50), (0, 128, 128), (128, 0, 64), (64, 96, 32), (24, 40, 96), (40, 40, 48)],
    ]
    cw, ch = 22, 21
    gap_x, gap_y = (197 - cols * cw) // (cols + 1), (237 - rows * ch) // (rows + 1)
    for r in range(rows):
        for c in range(cols):
            x = gap_x + c * (cw + gap_x)
            y = gap_y + r * (ch + gap_y) + 1
            d.rounded_rectangle([x, y, x + cw - 1, y + ch - 1], radius=3, fill=rows_of[r][c], outline=(150, 140, 140))
    return image

# ------------------------------------------------------------- title picture


def title_picture():
    w, h = 240, 320
    s = 2
    big = Image.new("RGB", (w * s, h * s))
    d = ImageDraw.Draw(big)
    for y in range(h * s):
        t = y / (h * s)
        d.line([(0, y), (w * s, y)], fill=(int(200 + 50 * t), int(228 + 22 * t), 255))
    # a table top and the box on it
    d.rectangle([0, 286 * s, w * s, h * s], fill=(222, 176, 120))
    d.line([(0, 286 * s), (w * s, 286 * s)], fill=(170, 120, 70), width=s)
    colours = [(228, 32, 38), (250, 120, 20), (252, 204, 24), (120, 200, 40), (30, 150, 70),
               (30, 180, 200), (40, 100, 220), (100, 60, 190), (200, 60, 170), (120, 70, 40)]
    box_left, box_right, box_top, box_bottom = 38, 202, 252, 298
    # the open lid behind the pencils
    d.polygon([(box_left * s, box_top * s), (box_right * s, box_top * s), ((box_right + 14) * s, 214 * s), ((box_left - 14) * s, 214 * s)],
              fill=(40, 70, 160), outline=(20, 36, 90), width=s)
    d.polygon([((box_left - 6) * s, 219 * s), ((box_right + 6) * s, 219 * s), ((box_right - 2) * s, 248 * s), ((box_left + 2) * s, 248 * s)],
              fill=(255, 214, 70))
    pitch = (box_right - box_left - 8) / len(colours)
    for i, c in enumerate(colours):
        x = (box_left + 4 + i * pitch) * s
        pw = (pitch - 3) * s
        top = (226 + (i * 7) % 11) * s
        tip = top - 14 * s
        d.rectangle([x, top, x + pw, 290 * s], fill=c, outline=tuple(v // 2 for v in c), width=1)
        d.rectangle([x + pw * 0.2, top, x + pw * 0.38, 290 * s], fill=tuple(min(255, v + 70) for v in c))
        d.polygon([(x, top), (x + pw / 2, tip), (x + pw, top)], fill=(242, 206, 160), outline=(170, 130, 90))
        d.polygon([(x + pw * 0.32, tip + 5 * s), (x + pw / 2, tip), (x + pw * 0.68, tip + 5 * s)], fill=c)
    d.rounded_rectangle([box_left * s, box_top * s, box_right * s, box_bottom * s], radius=4 * s, fill=(52, 90, 196), outline=(20, 36, 90), width=s)
    d.rectangle([(box_left + 10) * s, (box_top + 10) * s, (box_right - 10) * s, (box_top + 34) * s], fill=(255, 214, 70), outline=(200, 150, 30), width=s)
    for i, c in enumerate(colours):
        cx = (box_left + 24 + i * 13.5) * s
        d.ellipse([cx - 4 * s, (box_top + 18) * s, cx + 4 * s, (box_top + 26) * s], fill=c)
    # the name, big, with a soft outline
    font = ImageFont.truetype(DEJAVU_BOLD, 40 * s)
    text = "Quillcase"
    box = d.textbbox((0, 0), text, font=font)
    tx = (w * s - (box[2] - box[0])) / 2 - box[0]
    ty = 120 * s - box[1]
    for ox in range(-3 * s, 3 * s + 1, s):
        for oy in range(-3 * s, 3 * s + 1, s):
            d.text((tx + ox, ty + oy), text, font=font, fill=(255, 255, 255))
    letter_colours = [(228, 32, 38), (250, 120, 20), (230, 170, 0), (60, 170, 40), (30, 150, 70),
                      (20, 160, 190), (40, 100, 220), (100, 60, 190), (200, 60, 170)]
    x = tx
    for ch, c in zip(text, letter_colours):
        d.text((x + s, ty + 2 * s), ch, font=font, fill=(40, 50, 90))
        d.text((x, ty), ch, font=font, fill=c)
        x += d.textlength(ch, font=font)
    # a few stars and a pencil scribble in the sky
    rnd = random.Random(168)
    for _ in range(14):
        sx, sy = rnd.randrange(10, 230) * s, rnd.randrange(10, 100) * s
        r = rnd.choice((2, 3, 4)) * s
        d.polygon([(sx, sy - r), (sx + r / 3, sy - r / 3), (sx + r, sy), (sx + r / 3, sy + r / 3), (sx, sy + r), (sx - r / 3, sy + r / 3), (sx - r, sy), (sx - r / 3, sy - r / 3)],
                  fill=(255, 240, 150))
    points = [(14 + i * 3, 60 + 18 * math.sin(i * 0.35)) for i in range(52)]
    d.line([(px * s, py * s) for px, py in points], fill=(228, 32, 38), width=3 * s, joint="curve")
    d.line([(px * s, (py + 8) * s) for px, py in points], fill=(40, 100, 220), width=3 * s, joint="curve")
    # the pencil that drew the red line, lying along its last stroke
    end_x, end_y = points[-1]
    angle = math.radians(-35)
    ux, uy = math.cos(angle), math.sin(angle)
    vx, vy = -uy, ux

    def at(a, b):
        return ((end_x + ux * a + vx * b) * s, (end_y + uy * a + vy * b) * s)
    d.polygon([at(0, 0), at(9, -4), at(9, 4)], fill=(242, 206, 160), outline=(170, 130, 90))
    d.polygon([at(0, 0), at(3.5, -1.6), at(3.5, 1.6)], fill=(228, 32, 38))
    d.polygon([at(9, -4), at(44, -4), at(44, 4), at(9, 4)], fill=(228, 32, 38), outline=(120, 16, 20))
    d.polygon([at(9, -1.5), at(44, -1.5), at(44, 0.5), at(9, 0.5)], fill=(250, 120, 120))
    d.polygon([at(44, -4), at(50, -4), at(50, 4), at(44, 4)], fill=(200, 200, 210), outline=(120, 120, 130))
    d.polygon([at(50, -4), at(55, -4), at(55, 4), at(50, 4)], fill=(250, 160, 180), outline=(160, 90, 110))
    # the light ribbon behind the version line (drawn by the program at y = 190)
    d.rounded_rectangle([60 * s, 184 * s, 180 * s, 208 * s], radius=8 * s, fill=(255, 255, 255), outline=(200, 214, 240), width=s)
    return big.resize((w, h), Image.Resampling.BOX)

# ----------------------------------------------------------------- the set


def all_images():
    images = {}
    images[157] = glyph_strip("helvR10", "crox2h_c", 1220, (79, 88, 117), (255, 0, 255), space=4, tight=True,
                              drawn={"*": BIG_ASTERISK})
    images[189] = glyph_strip("helvB10", "crox2hb_c", 1215, (33, 52, 111), (255, 0, 255), arrow_at_x=True)
    images[226] = glyph_strip("helvB10", "crox2hb_c", 907, (52, 48, 68), (205, 207, 221))
    for id_, rows in STAMP_MASKS.items():
        images[id_] = grey_image(rows)
    for id_, (w, h) in {164: (5, 5), 174: (5, 5), 175: (3, 3), 176: (3, 3), 177: (5, 5)}.items():
        images[id_] = white(w, h)
    for index, (id_, kind) in enumerate(TEXTURES):
        images[id_] = grey_image(texture(kind, 1000 + index))
    for image_id, mask_id, rgba, fill in [
            (154, 213, eraser_icon(), INK), (162, 220, page_icon(), INK), (163, 214, close_icon(), (150, 20, 25)),
            (216, 222, cup_icon(), (150, 70, 30)), (158, 205, round_icon("i"), (34, 52, 110)),
            (161, 207, round_icon("?"), (34, 52, 110)), (230, 231, tick_symbol(), TICK_GREEN),
            (232, 233, cross_symbol(), CROSS_RED)]:
        images[image_id] = flat_colour(rgba, fill)
        images[mask_id] = mask_from_alpha(rgba)
    images[166], images[165], images[208] = pencil_parts()
    images[167] = colour_grid()
    images[168] = title_picture()
    images[169] = page_digits()
    images[170] = pen_sizes()
    images[178] = pressures()
    images[186] = paper_frame()
    images[187] = floppy_icon()
    images[190] = toolbar_bar()
    images[224] = button_face((236, 240, 250), (184, 194, 222), (110, 120, 160))
    images[227] = button_face((170, 210, 255), (60, 130, 240), (30, 70, 170))
    images[225] = rounded_mask(27, 15, 4)
    images[228] = rounded_mask(40, 17, 4)
    images[229] = title_face()
    return images

# ------------------------------------------------------------ contact sheet


def strip_runs(strip):
    runs, start = [], None
    for x in range(strip.width):
        if strip.getpixel((x, 0)) == (255, 255, 255):
            if start is None:
                start = x
        elif start is not None:
            runs.append((start, x - start))
            start = None
    return runs


def draw_text(target, strip, x, y, text):
    """What the program's DrawText does: keyed glyph blits, no spacing."""
    runs = strip_runs(strip)
    table = {}
    for ch, run in zip(ORDER, runs):
        table[ch] = run
    key = strip.getpixel((0, 0))
    for ch in text:
        if ch not in table:
            continue
        gx, gw = table[ch]
        for yy in range(1, strip.height):
            for xx in range(gw):
                p = strip.getpixel((gx + xx, yy))
                if p != key:
                    target.putpixel((x + xx, y + yy - 1 - ROWS_ABOVE), p)
        x += gw
    return x


def contact_sheet(images):
    scale = 3
    order = sorted(i for i in images if i not in (157, 189, 226))
    sheet_w = 1240
    tiles = []
    for id_ in order:
        im = images[id_]
        k = scale if im.width * scale <= 360 else 2 if im.width * 2 <= 480 else 1
        tiles.append((id_, im.resize((im.width * k, im.height * k), Image.Resampling.NEAREST)))
    # flow layout
    x, y, row_h, placed = 10, 10, 0, []
    for id_, tile in tiles:
        if x + tile.width > sheet_w - 10:
            x, y = 10, y + row_h + 24
            row_h = 0
        placed.append((id_, tile, x, y))
        x += max(tile.width, 30) + 14
        row_h = max(row_h, tile.height)
    y += row_h + 30
    strip_y = y
    piece = 1200  # the strips are shown in pieces of this width
    strip_rows = {id_: (images[id_].width + piece - 1) // piece for id_ in (157, 189, 226)}
    height = strip_y + sum(16 + n * (STRIP_HEIGHT + 3) + 2 * 44 for n in strip_rows.values()) + 20
    sheet = Image.new("RGB", (sheet_w, height), (236, 236, 240))
    label_strip = images[226]
    for id_, tile, tx, ty in placed:
        sheet.paste(tile, (tx, ty + 16))
        draw_text(sheet, label_strip, tx, ty, str(id_))
    y = strip_y
    samples = {
        157: ["Do you want to close Quillcase? Version 3.3 - 0123456789 _",
              "Größe Élan Łódź Žluťoučký kůň ĞŞİığş Ёжик їжак ґанок"],
        189: ["QWERTYUIOP ASDFGHJKL ZXCVBNM 0123456789 (x = arrow: x)",
              "ÄÖÜ ÅÉÈ ĄĘŁŃŚŹŻ ČĚŘŠŮŽ ĞŞİ ЁЖЙЩЯ ҐЄІЇ"],
        226: ["Ok  Cancel  Yes  No  Save  Load  Exchange  Parent lock",
              "Abbrechen  Annuler  Сохранить  Скасувати  Kaydet  Zrušit"],
    }
    bg = {157: (255, 255, 255), 189: (210, 210, 214), 226: (200, 210, 235)}
    for id_ in (157, 189, 226):
        strip = images[id_]
        draw_text(sheet, label_strip, 10, y + ROWS_ABOVE, "%d (%d x %d)" % (id_, strip.width, strip.height))
        y += 16
        for k in range(strip_rows[id_]):
            sheet.paste(strip.crop((k * piece, 0, min(strip.width, (k + 1) * piece), strip.height)), (10, y))
            y += STRIP_HEIGHT + 3
        for sample in samples[id_]:
            box = Image.new("RGB", (600, 20), bg[id_])
            draw_text(box, strip, 4, 1 + ROWS_ABOVE, sample)
            sheet.paste(box.resize((1200, 40), Image.Resampling.NEAREST), (10, y))
            y += 44
    return sheet

# ------------------------------------------------------------------- main


def main():
    check = "--check" in sys.argv[1:]
    for needed in (os.path.join(BITMAP_FONTS, "helvR10.pcf.gz"), os.path.join(BITMAP_FONTS, "crox2h_c.pcf.gz"),
                   DEJAVU_BOLD):
        if not os.path.exists(needed):
            print("missing %s (see docs/artwork.md)" % needed)
            return SKIPPED if check else 2
    images = all_images()
    outputs = {os.path.join(ROOT, "assets", "%d.gif" % id_): to_gif(im) for id_, im in images.items()}
    sheet = io.BytesIO()
    contact_sheet(images).save(sheet, "PNG", optimize=True)
    outputs[os.path.join(ROOT, "docs", "assets.png")] = sheet.getvalue()
    differing = []
    for path, data in sorted(outputs.items()):
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            differing.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
    for path in differing:
        print(("differs: " if check else "wrote: ") + os.path.relpath(path, ROOT))
    return 1 if check and differing else 0


if __name__ == "__main__":
    sys.exit(main())
