"""Glyphs of the fonts the text drawing uses, for the artwork scripts: colour emoji bitmaps and outlines.

  Font(path, index=0)            a TrueType or OpenType font file, or font `index` of a collection (.ttc)
  font.glyph(codepoint)          the glyph id of a character (cmap formats 4 and 12), or None
  font.emoji_bitmap(codepoint)   (width, height, RGBA rows) of the character's colour bitmap (CBLC/CBDT,
                                 image formats 17, 18 and 19: PNG), from the largest strike; None without one
  font.outline(codepoint)        the character's contours in em units (y up), quadratic curves flattened,
                                 composite glyphs resolved; and its advance width
  text_mask(font, text, height, ...)   the coverage of a line of text as rows of floats (0 … 1), drawn with
                                 the nonzero rule at SAMPLES × SAMPLES samples a pixel

The fonts are the ones scripts/setup installs for the platform's text drawing: EMOJI_FONT (Noto Color Emoji)
and CJK_FONT (WenQuanYi Micro Hei). A picture drawn from them is the same for the same font files. Needs only
the Python standard library; PNG decoding is artwork.read_png.
"""
import math
import struct

import artwork

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SAMPLES = artwork.SAMPLES


class Font:
    def __init__(self, path, index=0):
        with open(path, "rb") as f:
            self.data = data = f.read()
        start = 0
        if data[:4] == b"ttcf":
            count = struct.unpack_from(">I", data, 8)[0]
            if not 0 <= index < count:
                raise ValueError("%s holds %d fonts, not font %d" % (path, count, index))
            start = struct.unpack_from(">I", data, 12 + 4 * index)[0]
        tables = struct.unpack_from(">H", data, start + 4)[0]
        self.tables = {}
        for i in range(tables):
            tag, _, offset, length = struct.unpack_from(">4sIII", data, start + 12 + 16 * i)
            self.tables[tag.decode("latin-1")] = (offset, length)
        self.units_per_em = struct.unpack_from(">H", data, self.tables["head"][0] + 18)[0]
        self._cmap = self._read_cmap()

    def _table(self, tag):
        if tag not in self.tables:
            raise KeyError("the font has no %s table" % tag)
        return self.tables[tag][0]

    # --- Characters to glyphs ---------------------------------------------------------------------------

    def _read_cmap(self):
        data, base = self.data, self._table("cmap")
        count = struct.unpack_from(">H", data, base + 2)[0]
        subtables = {}
        for i in range(count):
            platform, encoding, offset = struct.unpack_from(">HHI", data, base + 4 + 8 * i)
            subtables[(platform, encoding)] = base + offset
        for key in ((3, 10), (0, 4), (3, 1), (0, 3)):
            if key in subtables:
                at = subtables[key]
                fmt = struct.unpack_from(">H", data, at)[0]
                if fmt == 12:
                    return self._cmap12(at)
                if fmt == 4:
                    return self._cmap4(at)
        raise ValueError("the font has no Unicode cmap of format 4 or 12")

    def _cmap12(self, at):
        groups = struct.unpack_from(">I", self.data, at + 12)[0]
        table = {}
        for i in range(groups):
            first, last, glyph = struct.unpack_from(">III", self.data, at + 16 + 12 * i)
            for c in range(first, last + 1):
                table[c] = glyph + c - first
        return table

    def _cmap4(self, at):
        data = self.data
        segments = struct.unpack_from(">H", data, at + 6)[0] // 2
        ends = at + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        table = {}
        for i in range(segments):
            end, first = struct.unpack_from(">H", data, ends + 2 * i)[0], struct.unpack_from(">H", data, starts + 2 * i)[0]
            delta, offset = struct.unpack_from(">h", data, deltas + 2 * i)[0], struct.unpack_from(">H", data, ranges + 2 * i)[0]
            for c in range(first, end + 1):
                if c == 0xFFFF:
                    continue
                if offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    glyph = struct.unpack_from(">H", data, ranges + 2 * i + offset + 2 * (c - first))[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                if glyph:
                    table[c] = glyph
        return table

    def glyph(self, codepoint):
        return self._cmap.get(codepoint)

    # --- Colour bitmaps -----------------------------------------------------------------------------------

    def emoji_bitmap(self, codepoint):
        glyph = self.glyph(codepoint)
        if glyph is None or "CBLC" not in self.tables:
            return None
        data, cblc, cbdt = self.data, self._table("CBLC"), self._table("CBDT")
        sizes = struct.unpack_from(">I", data, cblc + 4)[0]
        strikes = []
        for i in range(sizes):
            at = cblc + 8 + 48 * i
            array, _, subtables = struct.unpack_from(">III", data, at)
            first, last, ppem = struct.unpack_from(">HHB", data, at + 40)
            strikes.append((ppem, array, subtables, first, last))
        for ppem, array, subtables, first, last in sorted(strikes, reverse=True):
            if not first <= glyph <= last:
                continue
            for j in range(subtables):
                lo, hi, extra = struct.unpack_from(">HHI", data, cblc + array + 8 * j)
                if lo <= glyph <= hi:
                    found = self._bitmap_in_subtable(cblc + array + extra, lo, hi, glyph, cbdt)
                    if found:
                        return found
        return None

    def _bitmap_in_subtable(self, at, lo, hi, glyph, cbdt):
        data = self.data
        index_format, image_format, image_offset = struct.unpack_from(">HHI", data, at)
        body = at + 8
        if index_format == 1:
            start = struct.unpack_from(">I", data, body + 4 * (glyph - lo))[0]
        elif index_format == 3:
            start = struct.unpack_from(">H", data, body + 2 * (glyph - lo))[0]
        elif index_format == 2:
            size = struct.unpack_from(">I", data, body)[0]
            start = size * (glyph - lo)
        elif index_format in (4, 5):
            if index_format == 4:
                count = struct.unpack_from(">I", data, body)[0]
                pairs = [struct.unpack_from(">HH", data, body + 4 + 4 * k) for k in range(count + 1)]
                start = next((offset for gid, offset in pairs if gid == glyph), None)
            else:
                size = struct.unpack_from(">I", data, body)[0]
                count = struct.unpack_from(">I", data, body + 12)[0]
                ids = [struct.unpack_from(">H", data, body + 16 + 2 * k)[0] for k in range(count)]
                start = size * ids.index(glyph) if glyph in ids else None
            if start is None:
                return None
        else:
            return None
        at = cbdt + image_offset + start
        if image_format == 17:
            at += 5
        elif image_format == 18:
            at += 8
        elif image_format != 19:
            return None
        length = struct.unpack_from(">I", data, at)[0]
        return artwork.read_png(data[at + 4:at + 4 + length])

    # --- Outlines ----------------------------------------------------------------------------------------

    def advance(self, glyph):
        data = self.data
        metrics = struct.unpack_from(">H", data, self._table("hhea") + 34)[0]
        hmtx = self._table("hmtx")
        return struct.unpack_from(">H", data, hmtx + 4 * min(glyph, metrics - 1))[0]

    def _glyph_data(self, glyph):
        data = self.data
        long_offsets = struct.unpack_from(">h", data, self._table("head") + 50)[0] == 1
        loca = self._table("loca")
        if long_offsets:
            start, end = struct.unpack_from(">II", data, loca + 4 * glyph)
        else:
            start, end = (2 * v for v in struct.unpack_from(">HH", data, loca + 2 * glyph))
        return self._table("glyf") + start, end - start

    def contours(self, glyph, depth=0):
        """The glyph's closed contours: lists of (x, y) in em units, curves flattened."""
        at, length = self._glyph_data(glyph)
        if length == 0:
            return []
        data = self.data
        count = struct.unpack_from(">h", data, at)[0]
        if count < 0:
            return self._composite(at + 10, depth)
        ends = struct.unpack_from(">%dH" % count, data, at + 10)
        points = ends[-1] + 1 if count else 0
        at += 10 + 2 * count
        at += 2 + struct.unpack_from(">H", data, at)[0]  # instructions
        flags = []
        while len(flags) < points:
            flag = data[at]
            at += 1
            flags.append(flag)
            if flag & 8:
                flags.extend([flag] * data[at])
                at += 1
        flags = flags[:points]

        def coordinates(short_bit, same_bit):
            nonlocal at
            values, value = [], 0
            for flag in flags:
                if flag & short_bit:
                    value += data[at] if flag & same_bit else -data[at]
                    at += 1
                elif not flag & same_bit:
                    value += struct.unpack_from(">h", data, at)[0]
                    at += 2
                values.append(value)
            return values
        xs = coordinates(2, 16)
        ys = coordinates(4, 32)
        result, first = [], 0
        for end in ends:
            result.append(_flatten([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(first, end + 1)]))
            first = end + 1
        return result

    def _composite(self, at, depth):
        if depth > 8:
            return []
        data, result = self.data, []
        while True:
            flags, component = struct.unpack_from(">HH", data, at)
            at += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", data, at)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", data, at)
                at += 2
            a, b, c, d = 1.0, 0.0, 0.0, 1.0
            if flags & 8:
                a = d = struct.unpack_from(">h", data, at)[0] / 16384
                at += 2
            elif flags & 0x40:
                a, d = (v / 16384 for v in struct.unpack_from(">hh", data, at))
                at += 4
            elif flags & 0x80:
                a, b, c, d = (v / 16384 for v in struct.unpack_from(">hhhh", data, at))
                at += 8
            if not flags & 2:
                dx = dy = 0  # point matching: not used by the fonts we draw from
            for contour in self.contours(component, depth + 1):
                result.append([(a * x + c * y + dx, b * x + d * y + dy) for x, y in contour])
            if not flags & 0x20:
                return result

    def outline(self, codepoint):
        glyph = self.glyph(codepoint)
        if glyph is None:
            return None
        return self.contours(glyph), self.advance(glyph)


def _flatten(points, steps=6):
    """One closed TrueType contour of (x, y, on-curve) points as a polygon."""
    if not points:
        return []
    full = []
    for i, (x, y, on) in enumerate(points):
        nx, ny, non = points[(i + 1) % len(points)]
        full.append((x, y, on))
        if not on and not non:
            full.append(((x + nx) / 2, (y + ny) / 2, True))
    start = next((i for i, p in enumerate(full) if p[2]), None)
    if start is None:
        return [(x, y) for x, y, _ in full]
    full = full[start:] + full[:start]
    out, i = [], 0
    while i < len(full):
        x, y, _ = full[i]
        out.append((x, y))
        nx, ny, non = full[(i + 1) % len(full)]
        if not non:
            ex, ey, _ = full[(i + 2) % len(full)]
            for k in range(1, steps):
                t = k / steps
                out.append(((1 - t) ** 2 * x + 2 * (1 - t) * t * nx + t * t * ex,
                            (1 - t) ** 2 * y + 2 * (1 - t) * t * ny + t * t * ey))
            i += 2
        else:
            i += 1
    return out


def text_width(font, text, height):
    return sum(font.outline(ord(ch))[1] for ch in text) * height / font.units_per_em


def text_mask(font, text, height, spacing=0.0):
    """The coverage of `text` set in `font` with an em of `height` pixels, `spacing` pixels between characters:
    (width, height, rows of floats). The baseline lies at 0.88 of the height (the font's ascent share of the
    em for the fonts drawn here), so the line fills its box."""
    scale = height / font.units_per_em
    edges, pen = [], 0.0
    for ch in text:
        contours, advance = font.outline(ord(ch))
        for contour in contours:
            for (x0, y0), (x1, y1) in zip(contour, contour[1:] + contour[:1]):
                a = (pen + x0 * scale, height * 0.88 - y0 * scale)
                b = (pen + x1 * scale, height * 0.88 - y1 * scale)
                if a[1] != b[1]:
                    edges.append((a, b))
        pen += advance * scale + spacing
    width = max(1, math.ceil(pen - spacing))
    rows = []
    for py in range(height):
        row = [0.0] * width
        for j in range(SAMPLES):
            sy = py + (j + 0.5) / SAMPLES
            crossings = []
            for (ax, ay), (bx, by) in edges:
                if (ay <= sy < by) or (by <= sy < ay):
                    crossings.append((ax + (sy - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
            crossings.sort()
            winding = 0
            for k, (x, direction) in enumerate(crossings):
                winding += direction
                if winding != 0 and k + 1 < len(crossings):
                    _cover_span(row, x, crossings[k + 1][0], width)
        rows.append([min(1.0, v / (SAMPLES * SAMPLES)) for v in row])
    return width, height, rows


def _cover_span(row, x0, x1, width):
    """Adds the span's coverage at SAMPLES sub-columns a pixel to the row of one sample line."""
    for i in range(max(0, math.floor(x0 * SAMPLES)), min(width * SAMPLES, math.ceil(x1 * SAMPLES))):
        centre = (i + 0.5) / SAMPLES
        if x0 <= centre < x1:
            row[i // SAMPLES] += 1
