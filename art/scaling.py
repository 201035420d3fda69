"""Scale arithmetic and file helpers shared by make_images.py and its check.

Every coordinate of the pictures is written in 96-DPI pixels. At another scale
an edge at client coordinate v lands on pixel muldiv(v, percent, 100), rounded
the way Windows' MulDiv rounds; a piece from a to b becomes
muldiv(b) - muldiv(a) wide, so pieces that touch at 96 DPI still touch.
"""
import math
import re
import struct
import xml.etree.ElementTree as ET
import zlib

SCALES = (100, 125, 150, 175, 200)
SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)


def muldiv(value, num, den):
    """value * num / den rounded to the nearest integer, halves away from zero."""
    q = (2 * abs(value) * num + den) // (2 * den)
    return q if value >= 0 else -q


def edge(value, percent):
    return muldiv(value, percent, 100)


def span(start, length, percent):
    """Scaled length of the piece [start, start + length) in client coordinates."""
    return edge(start + length, percent) - edge(start, percent)


def hairline(percent):
    """Width of a one-pixel line at this scale."""
    return max(1, edge(1, percent))


class Axis:
    """Maps picture-local 96-DPI coordinates of one axis to pixels of the scaled
    picture whose 96-DPI origin in the client area is `origin`."""

    def __init__(self, origin, length, percent):
        self.origin, self.length, self.percent = origin, length, percent
        self.base = edge(origin, percent)
        self.hair = hairline(percent)

    def at(self, i):
        return edge(self.origin + i, self.percent) - self.base

    def lin(self, v):
        # Whole coordinates snap to their edges; the rest lies between them.
        i = math.floor(v)
        return self.at(i) + (v - i) * (self.at(i + 1) - self.at(i))

    def stroke_centre(self, v, width, device_width):
        """Centre of a stroke of a whole width across this axis at v: a stroke
        that covers whole pixels at 96 DPI starts on the edge of its first one
        and is device_width pixels wide, so that it stays sharp."""
        start = v - width / 2.0
        if width == int(width) and start == math.floor(start):
            return self.at(int(start)) + device_width / 2.0
        return self.lin(v)

    def fill_line(self, v):
        """Edges of a one-pixel filled row or column at whole coordinate v."""
        start = self.at(v)
        return start, start + self.hair

    @property
    def size(self):
        return self.at(self.length)


def fmt(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


_PATH_TOKEN = re.compile(r"[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE]-?\d+)?")
_SHAPES = {"rect", "path", "circle", "polyline", "polygon", "line", "ellipse"}


def _local(tag):
    return tag.split("}", 1)[-1]


def scale_path(d, ax, ay, across):
    """The tokens of path data d in pixels. Along a straight path's horizontal
    and vertical runs the coordinate across the run is a stroke's (across);
    every other coordinate lies between the edges."""
    segs = []
    for tok in _PATH_TOKEN.findall(d):
        if tok.isalpha():
            if tok not in "MLHVCQZ":
                raise ValueError("make_images: path command %s is not scaled" % tok)
            segs.append((tok, []))
        else:
            segs[-1][1].append(float(tok))
    straight = across is not None and all(c in "MLHVZ" for c, _ in segs)
    # vertices: (x, y, starts a subpath); slots: (axis, value, vertex) per number
    vertices, slots = [], []
    x = y = 0.0
    for cmd, nums in segs:
        step = {"M": 2, "L": 2, "C": 2, "Q": 2, "H": 1, "V": 1, "Z": 0}[cmd]
        for i in range(0, len(nums), step or 1):
            if cmd in "MLCQ":
                x, y = nums[i], nums[i + 1]
                slots += [("x", x, len(vertices)), ("y", y, len(vertices))]
            elif cmd == "H":
                x = nums[i]
                slots.append(("x", x, len(vertices)))
            elif cmd == "V":
                y = nums[i]
                slots.append(("y", y, len(vertices)))
            vertices.append((x, y, cmd == "M" and i == 0))

    def runs_along(axis_name, n):
        # the vertex shares this coordinate with a neighbour it is joined to
        k = 0 if axis_name == "x" else 1
        joined_before = n > 0 and not vertices[n][2]
        joined_after = n + 1 < len(vertices) and not vertices[n + 1][2]
        return ((joined_before and vertices[n - 1][k] == vertices[n][k])
                or (joined_after and vertices[n + 1][k] == vertices[n][k]))

    mapped = []
    for axis_name, v, n in slots:
        axis = ax if axis_name == "x" else ay
        mapped.append(fmt(across(axis, v) if straight and runs_along(axis_name, n) else axis.lin(v)))
    out, it = [], iter(mapped)
    for cmd, nums in segs:
        out.append(cmd)
        out += [next(it) for _ in nums]
    return out


def scale_svg(doc, origin, percent):
    """The SVG document `doc` (96-DPI user units, its width and height the
    picture's) redrawn in pixels of the scaled picture placed at client
    coordinate `origin`. Returns (width, height, text)."""
    root = ET.fromstring(doc)
    w96, h96 = int(root.get("width")), int(root.get("height"))
    ax = Axis(origin[0], w96, percent)
    ay = Axis(origin[1], h96, percent)
    s = percent / 100.0

    def length(v):
        return fmt(float(v) * s)

    def walk(el, stroked, width, width_given):
        tag = _local(el.tag)
        if el.get("transform"):
            raise ValueError("make_images: transforms are not scaled: %s" % tag)
        if el.get("stroke") is not None:
            stroked = el.get("stroke") != "none"
        if el.get("stroke-width") is not None:
            width, width_given = float(el.get("stroke-width")), True
        # whole widths stay whole pixels (one-pixel lines the hairline width)
        device_width = max(1, muldiv(int(width), percent, 100)) if width == int(width) else width * s
        if el.get("stroke-width") is not None or (tag in _SHAPES and stroked and not width_given):
            el.set("stroke-width", fmt(device_width))
        for attr in ("font-size", "letter-spacing", "rx", "ry", "r"):
            if el.get(attr) is not None:
                el.set(attr, length(el.get(attr)))
        dashes = None
        if el.get("stroke-dasharray") is not None:
            # whole pixels, so that every dash ends on a pixel's edge
            dashes = [max(1, muldiv(int(v), percent, 100)) for v in el.get("stroke-dasharray").split()]
            el.set("stroke-dasharray", " ".join(str(v) for v in dashes))
        def across(axis, v):
            return axis.stroke_centre(v, width, device_width) if stroked else axis.lin(v)
        if tag == "rect":
            x, y = float(el.get("x", 0)), float(el.get("y", 0))
            rw, rh = float(el.get("width")), float(el.get("height"))
            xs = (ax.fill_line(int(x)) if not stroked and rw == 1 and x == int(x)
                  else (across(ax, x), across(ax, x + rw)))
            ys = (ay.fill_line(int(y)) if not stroked and rh == 1 and y == int(y)
                  else (across(ay, y), across(ay, y + rh)))
            el.set("x", fmt(xs[0]))
            el.set("y", fmt(ys[0]))
            el.set("width", fmt(xs[1] - xs[0]))
            el.set("height", fmt(ys[1] - ys[0]))
        elif tag == "path":
            out = scale_path(el.get("d"), ax, ay, across if stroked else None)
            el.set("d", " ".join(out))
            offset = el.get("stroke-dashoffset")
            if dashes and offset is not None:
                # A horizontal dashed line is phased by the client x (its dashes
                # line up with those of other pictures): in pixels, the same.
                horizontal = len(out) >= 6 and out[3] == "L" and out[2] == out[5]
                if horizontal:
                    el.set("stroke-dashoffset", str(int(ax.base + float(out[1])) % sum(dashes)))
                elif float(offset) != 0:
                    raise ValueError("make_images: a phased dash on a line that is not horizontal")
        elif tag == "circle":
            el.set("cx", fmt(ax.lin(float(el.get("cx")))))
            el.set("cy", fmt(ay.lin(float(el.get("cy")))))
        elif tag in ("polyline", "polygon"):
            nums = [float(v) for v in re.split(r"[\s,]+", el.get("points").strip())]
            el.set("points", " ".join("%s,%s" % (fmt(ax.lin(nums[i])), fmt(ay.lin(nums[i + 1])))
                                      for i in range(0, len(nums), 2)))
        elif tag == "text":
            el.set("x", fmt(ax.lin(float(el.get("x", 0)))))
            el.set("y", fmt(ay.lin(float(el.get("y", 0)))))
        elif tag == "linearGradient" and el.get("gradientUnits") == "userSpaceOnUse":
            for a, axis in (("x1", ax), ("x2", ax), ("y1", ay), ("y2", ay)):
                el.set(a, fmt(axis.lin(float(el.get(a, 0)))))
        elif tag in ("line", "ellipse", "image", "use"):
            raise ValueError("make_images: <%s> is not scaled" % tag)
        for child in el:
            walk(child, stroked, width, width_given)

    for child in root:
        walk(child, False, 1.0, False)
    root.set("width", str(ax.size))
    root.set("height", str(ay.size))
    root.set("viewBox", "0 0 %d %d" % (ax.size, ay.size))
    return ax.size, ay.size, ET.tostring(root, encoding="unicode")


# ---------------------------------------------------------------- PNG, ICO
def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def read_png_rgba(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while True:
        n, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        at += n + 12
        if tag == b"IHDR":
            w, h, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    if depth != 8 or kind not in (2, 6) or interlace:
        raise ValueError("%s: only 8-bit RGB or RGBA without interlace" % path)
    bpp = 4 if kind == 6 else 3
    stride = w * bpp
    raw = zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(h):
        start = y * (stride + 1)
        kind_f, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            if kind_f == 1:
                row[i] = (row[i] + a) & 255
            elif kind_f == 2:
                row[i] = (row[i] + b) & 255
            elif kind_f == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 255
            elif kind_f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prior = row
        if bpp == 3:
            row = bytearray(v for x in range(w) for v in (row[3 * x], row[3 * x + 1], row[3 * x + 2], 255))
        rows.append(bytes(row))
    return w, h, rows


def icon_dib(w, h, rows):
    """An icon entry as a 32-bit bitmap with its AND mask (set where fully clear)."""
    head = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, w * h * 4, 0, 0, 0, 0)
    pixels = b"".join(bytes(v for i in range(0, len(r), 4) for v in (r[i + 2], r[i + 1], r[i], r[i + 3]))
                      for r in reversed(rows))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for r in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(w):
            if r[4 * x + 3] == 0:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    return head + pixels + bytes(mask)


def write_ico(path, entries):
    """entries: (size, data) in file order, data a PNG stream or a bitmap entry."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size & 255, size & 255, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(d for _, d in entries))


def read_ico(path):
    """[(width, height, is_png, data)] of an icon file."""
    with open(path, "rb") as f:
        data = f.read()
    _, kind, count = struct.unpack("<HHH", data[:6])
    if kind != 1:
        raise ValueError("%s is not an icon" % path)
    out = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        body = data[offset:offset + size]
        out.append((w or 256, h or 256, body[:8] == b"\x89PNG\r\n\x1a\n", body))
    return out
