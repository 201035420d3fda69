#!/usr/bin/env python3
"""Checks the picture sets of every display scale against their generator.

Draws every set into a scratch folder with make_images.py and checks:
- every file is the one in the source tree, byte for byte: the 96-DPI set,
  its images.rc and icons as they are, the scaled sets as committed;
- every picture of a scaled set is as large as its edges at its place;
- the tab strip built from its pieces at each scale is the strip drawn whole,
  the drop-shadow frame built from its eight pieces is the shadow of its box,
  and the button's caps meet its middle piece without a seam;
- lines and dashes of whole widths stay whole, opaque pixels.
Exits 77 (skipped) when rsvg-convert, ImageMagick or Liberation Sans is missing.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True    # nothing left in the source tree
sys.path.insert(0, HERE)
import make_images as art  # noqa: E402
from scaling import SCALES, edge, hairline, read_png_rgba, read_ico, span  # noqa: E402

SOURCE = os.path.dirname(HERE)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


def skip_reason():
    if not shutil.which("rsvg-convert"):
        return "rsvg-convert is missing (package librsvg2-bin)"
    try:
        version = subprocess.run(["convert", "-version"], capture_output=True, text=True).stdout
    except OSError:
        version = ""
    if "ImageMagick" not in version:
        return "ImageMagick's convert is missing (package imagemagick)"
    fonts = subprocess.run(["fc-list", "Liberation Sans"], capture_output=True, text=True).stdout \
        if shutil.which("fc-list") else ""
    if "Liberation" not in fonts:
        return "the font Liberation Sans is missing (package fonts-liberation)"
    return None


def set_folder(root, percent):
    return os.path.join(root, "mixer_config", "res", art.set_dir(percent))


def compare_trees(root):
    """Every generated file against the source tree's, and no file missing or left over."""
    for percent in SCALES:
        made, kept = set_folder(root, percent), set_folder(SOURCE, percent)
        names = sorted(os.listdir(made))
        kept_names = sorted(f for f in os.listdir(kept)) if os.path.isdir(kept) else []
        check(names == kept_names, "%d%%: files %s in the tree, %s generated"
              % (percent, sorted(set(kept_names) ^ set(names)) or kept_names, len(names)))
        for name in names:
            if name in kept_names:
                check(filecmp.cmp(os.path.join(made, name), os.path.join(kept, name), shallow=False),
                      "%d%%: %s differs from the generated one" % (percent, name))
    for icon in ("app.ico", "app_all_sizes.ico"):
        made = os.path.join(root, "mixer_config", "res", "icons", icon)
        kept = os.path.join(SOURCE, "mixer_config", "res", "icons", icon)
        check(os.path.exists(kept) and filecmp.cmp(made, kept, shallow=False),
              "icons: %s differs from the generated one" % icon)


def drawn_with(folder):
    try:
        with open(os.path.join(folder, "manifest.tsv")) as f:
            for line in f:
                if line.startswith("# drawn with: "):
                    return line[len("# drawn with: "):].strip()
    except OSError:
        pass
    return None


def read_manifest(folder):
    out = {}
    with open(os.path.join(folder, "manifest.tsv")) as f:
        for line in f:
            if line.startswith("#"):
                continue
            name, *numbers = line.rstrip("\n").split("\t")
            out[name] = tuple(int(v) for v in numbers)
    return out


def check_sizes(root):
    base = {}
    for name in os.listdir(set_folder(root, 100)):
        if name.endswith(".png"):
            base[name[:-4]] = read_png_rgba(os.path.join(set_folder(root, 100), name))[:2]
    for percent in SCALES[1:]:
        folder = set_folder(root, percent)
        manifest = read_manifest(folder)
        check(sorted(manifest) == sorted(base), "%d%%: the manifest lists other pictures" % percent)
        for name, (w96, h96) in base.items():
            if name not in manifest:
                continue
            w, h, mw96, mh96, x, y = manifest[name]
            real = read_png_rgba(os.path.join(folder, name + ".png"))[:2]
            want = (span(x, w96, percent), span(y, h96, percent))
            check((mw96, mh96) == (w96, h96), "%d%%: %s's 96-DPI size %dx%d, not %dx%d"
                  % (percent, name, mw96, mh96, w96, h96))
            check(real == (w, h) == want, "%d%%: %s is %dx%d (manifest %dx%d), its edges at (%d, %d) give %dx%d"
                  % ((percent, name) + real + (w, h, x, y) + want))


def load(root, percent, name):
    return read_png_rgba(os.path.join(set_folder(root, percent), name + ".png"))


def column(rows, x):
    return [r[4 * x:4 * x + 4] for r in rows]


def worst(a, b):
    return max((abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb)), default=0)


def check_tabs(root, percent, scratch):
    art.configure(scratch, percent, scratch)
    pieces = {name: (x, w) for name, _, x, w in art.TAB_PIECES}
    for shown in range(4):
        strip = read_png_rgba(art.render_tab_strip(shown, scratch))
        # the frame's sequence: left end, then body and joint for each slot, right end
        fixed = [("tab_L-end_on" if shown == 0 else "tab_L-end_off", 7)]
        bodies = [("tab_C_on" if shown == 0 else "tab_C_off", 29, 119)]
        for i in range(3):
            joint = ("tab_L_on" if shown == i + 1 else "tab_R_on" if shown == i else "tab_R_off")
            fixed.append((joint, 119 + 112 * i))
            bodies.append(("tab_C_on" if shown == i + 1 else "tab_C_off", 141 + 112 * i, 231 + 112 * i))
        fixed.append(("tab_R-end_on" if shown == 3 else "tab_R-end_off", 455))
        ends = [x + pieces[name][1] for name, x in fixed]
        starts = [x for _, x, _ in bodies] + [None]
        for (name, x), end, nxt in zip(fixed, ends, starts):
            w, h, rows = load(root, percent, name)
            left = edge(x, percent)
            check(left + w == edge(end, percent) and (nxt is None or left + w == edge(nxt, percent)),
                  "%d%%: %s at %d ends at %d, the next piece starts at %s"
                  % (percent, name, left, left + w, nxt and edge(nxt, percent)))
            check(h == span(art.TAB_Y, art.TAB_H, percent), "%d%%: %s is %d high" % (percent, name, h))
            for dx in range(w):
                if left + dx < strip[0] and worst(column(rows, dx), column(strip[2], left + dx)) > 0:
                    check(False, "%d%%: %s column %d is not the strip's column %d (slot %d shown)"
                          % (percent, name, dx, left + dx, shown))
                    break
        for name, a, b in bodies:
            w, h, rows = load(root, percent, name)
            # the frame stretches the middle piece's first column over the body
            for x in range(edge(a, percent), edge(b, percent)):
                if worst(column(rows, 0), column(strip[2], x)) > 1:
                    check(False, "%d%%: body %s differs from the strip at column %d (slot %d shown)"
                          % (percent, name, x, shown))
                    break


def check_shadow_frame(root, percent):
    """The warning box's frame: (88, 136) to (506, 275), box (102, 144)-(492, 256)."""
    F, drop = art.shadow_profile(percent)
    x0, y0, x1, y1 = (edge(v, percent) for v in (88, 136, 506, 275))
    left, top, right, bottom = (edge(v, percent) for v in (102, 144, 492, 256))
    canvas = [[None] * (x1 - x0) for _ in range(y1 - y0)]

    def put(name, x, y, width=None, height=None):
        w, h, rows = load(root, percent, name)
        # a stretch repeats the first column (row) over the stretched length
        width, height = width or w, height or h
        for dy in range(height):
            for dx in range(width):
                sx, sy = min(dx, w - 1) if width == w else 0, min(dy, h - 1) if height == h else 0
                cy, cx = edge(y, percent) - y0 + dy, edge(x, percent) - x0 + dx
                if 0 <= cy < len(canvas) and 0 <= cx < len(canvas[0]):
                    canvas[cy][cx] = rows[sy][4 * sx + 3]
    stretch_x = span(116, 362, percent)
    put("PLDWN_SHADOW_LU", 88, 136)
    put("PLDWN_SHADOW_CU", 116, 138, width=stretch_x)
    put("PLDWN_SHADOW_RU", 478, 136)
    put("PLDWN_SHADOW_LC", 88, 161, height=span(161, 86, percent))
    put("PLDWN_SHADOW_RC", 478, 161, height=span(161, 86, percent))
    put("PLDWN_SHADOW_LD", 88, 247)
    put("PLDWN_SHADOW_CD", 116, 247, width=stretch_x)
    put("PLDWN_SHADOW_RD", 478, 247)
    bad = []
    for cy, row in enumerate(canvas):
        for cx, alpha in enumerate(row):
            px, py = x0 + cx + 0.5, y0 + cy + 0.5
            inside = left <= px < right and top <= py < bottom
            if inside and alpha is None:
                continue  # the box itself: the frame draws nothing there
            if alpha is None and py < edge(138, percent) and edge(116, percent) <= px < edge(478, percent):
                continue  # the top edge's piece starts 2 pixels lower: nearly clear there
            want = 0 if inside else round(255 * art.SHADOW_STRENGTH * F(px - left) * F(right - px)
                                          * F(py - (top + drop)) * F((bottom + drop) - py))
            # where no piece lies the shadow must be all but clear
            if abs((alpha or 0) - want) > 2:
                bad.append((cx + x0, cy + y0, alpha, want))
    check(not bad, "%d%%: the shadow frame has %d pixels off its box's shadow, first %s"
          % (percent, len(bad), bad[:3]))


def check_buttons(root, percent):
    for state in ("NORMAL", "OVER", "ON"):
        cap_l, middle, cap_r = (load(root, percent, "BUTTON_%s_%s" % (state, side)) for side in "LCR")
        check(edge(206, percent) + cap_l[0] == edge(226, percent)
              and edge(369, percent) + cap_r[0] == edge(389, percent),
              "%d%%: the %s caps do not meet the middle" % (percent, state))
        check(cap_l[1] == middle[1] == cap_r[1], "%d%%: the %s pieces differ in height" % (percent, state))
        seam = max(worst(column(cap_l[2], cap_l[0] - 1), column(middle[2], 0)),
                   worst(column(cap_r[2], 0), column(middle[2], 0)))
        check(seam <= 2, "%d%%: the %s caps' inner columns differ from the middle by %d"
              % (percent, state, seam))


# Lines that must stay sharp: (picture, cut, where at 96 DPI, stroke width at
# 96 DPI). A "column" cut crosses a horizontal line, a "row" cut a vertical one.
SHARP_LINES = [
    ("L_LINE", "column", 40, 1),                   # the one-pixel line turning right
    ("L_LINE", "row", 5, 1),                       # ... and the one down
    ("ROUTE_MIXER_IN_BLUE", "column", 20, 2),      # a route
    ("ROUTE_AI_IN_BLUE", "row", 100, 2),           # a route's bus
]
# Dashed lines whose dashes must end on pixel edges: (picture, row at 96 DPI, x range at 96 DPI).
SHARP_DASHES = [
    ("ROUTE_MIXER_IN_VLM_GRAY", 10, (6, 31)),
    ("ROUTE_PC_IN_VLM_GRAY", 155, (0, 116)),
    ("CENTERLINE", None, (156, 462)),              # vertical: column 3, rows 156 to 462
]


def check_sharp_lines(root, percent):
    for name, cut, at, width in SHARP_LINES:
        w, h, rows = load(root, percent, name)
        ox, oy = art.ORIGINS[name]
        if cut == "column":
            x = edge(ox + at, percent) - edge(ox, percent)
            line = [r[4 * x + 3] for r in rows]
        else:
            y = edge(oy + at, percent) - edge(oy, percent)
            line = [rows[y][4 * x + 3] for x in range(w)]
        lit = [a for a in line if a]
        want = max(1, edge(width, percent))
        check(len(lit) == want and all(a == 255 for a in lit),
              "%d%%: %s's %d-pixel line is %s across one %s, not %d opaque pixels"
              % (percent, name, width, lit, cut, want))
    for name, at, (a, b) in SHARP_DASHES:
        w, h, rows = load(root, percent, name)
        ox, oy = art.ORIGINS[name]
        if at is None:
            x = edge(ox + 3, percent) - edge(ox, percent)
            line = [rows[y][4 * x + 3] for y in range(edge(oy + a, percent) - edge(oy, percent),
                                                      edge(oy + b, percent) - edge(oy, percent))]
        else:
            y = edge(oy + at, percent) - edge(oy, percent)
            line = [rows[y][4 * x + 3] for x in range(edge(ox + a, percent) - edge(ox, percent),
                                                      edge(ox + b, percent) - edge(ox, percent))]
        soft = sorted(set(v for v in line if v not in (0, 255)))
        check(not soft and 0 in line and 255 in line,
              "%d%%: %s's dashes are not whole pixels: alpha %s along the line" % (percent, name, soft))


def check_icons(root):
    entries = read_ico(os.path.join(root, "mixer_config", "res", "icons", "app_all_sizes.ico"))
    check([e[0] for e in entries] == list(art.ICON_SIZES), "app_all_sizes.ico holds %s" % [e[0] for e in entries])
    small = read_ico(os.path.join(root, "mixer_config", "res", "icons", "app.ico"))
    by_size = {e[0]: e[3] for e in entries}
    check(all(by_size.get(e[0]) == e[3] for e in small), "app.ico's pictures are not those of app_all_sizes.ico")


def main():
    reason = skip_reason()
    if reason:
        print("skipped: " + reason)
        return 77
    root = tempfile.mkdtemp(prefix="qx-art-check-")
    try:
        subprocess.run([sys.executable, os.path.join(HERE, "make_images.py"), "--all", "--root", root],
                       check=True)
        made = drawn_with(set_folder(root, 200))
        kept = drawn_with(set_folder(SOURCE, 200))
        if made == kept:
            compare_trees(root)
        else:
            # Another renderer draws other antialiasing: the sizes and the
            # tiling below still hold, the bytes cannot.
            print("note: the sets in the tree were drawn with %s, this machine has %s: "
                  "the byte-for-byte comparison is left out" % (kept, made))
        check_sizes(root)
        check_icons(root)
        for percent in SCALES:
            scratch = tempfile.mkdtemp(dir=root)
            check_tabs(root, percent, scratch)
            check_shadow_frame(root, percent)
            check_buttons(root, percent)
            check_sharp_lines(root, percent)
    finally:
        shutil.rmtree(root)
    for f in failures:
        print("FAIL: " + f)
    print("%d failed checks" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
