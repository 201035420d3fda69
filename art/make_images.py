#!/usr/bin/env python3
"""Draws every picture of QX-7000_Config and its icon.

The shapes live here as data and small SVG snippets; each picture is rendered
with rsvg-convert (Debian package librsvg2-bin), the tab pieces are cut out of
a rendered strip with ImageMagick (package imagemagick), the soft shadow pieces
are computed here and written with zlib, and the icon is assembled with
ImageMagick. Text needs the Liberation Sans font (package fonts-liberation).

Run art/make-images.sh; without arguments it rewrites
mixer_config/res/images/*.png, images.rc and mixer_config/res/icons/app.ico
(and app_all_sizes.ico). --scale 125 (150, 175, 200) draws the same pictures
for that display scale into mixer_config/res/images_125/ with a manifest.tsv
of their sizes; --all draws every scale. The build itself never runs this:
the generated files are kept in the repository.

At a scale other than 100 every picture is drawn from its shapes at that
scale, placed where the program draws it (ORIGINS): an edge at client
coordinate v lands on pixel MulDiv(v, scale, 100), so pieces that touch at 96
DPI still touch; one-pixel lines stay max(1, MulDiv(1, scale, 100)) pixels
wide (see scaling.py). The 100 run keeps the exact files of the 96-DPI set.
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True    # nothing left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scaling import (SCALES, edge, png_size, read_png_rgba, icon_dib, scale_svg,  # noqa: E402
                     span, write_ico)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PERCENT = 100             # the scale being drawn; set by configure()
OUT = ICONS = TMP = None


def set_dir(percent):
    return "images" if percent == 100 else "images_%d" % percent


def configure(root, percent, tmp):
    global PERCENT, OUT, ICONS, TMP
    PERCENT, TMP = percent, tmp
    OUT = os.path.join(root, "mixer_config", "res", set_dir(percent))
    ICONS = os.path.join(root, "mixer_config", "res", "icons")

# Page colours the pictures sit on, and the palette they share.
PAGE = "#E8E8E8"
PANEL = "#D0D0D0"        # the connection caption's background
BLUE = "#2F7FE8"          # a route that carries audio
GREY = "#ABABAB"          # a route that does not
OUTLINE = "#3AA2FF"       # highlight outlines on the mixer picture
INK = "#1A1A1A"
FONT = "Liberation Sans"

written = []              # (resource name as the program asks, file name)


def svg_doc(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>' % (w, h, w, h, defs, body))


def run(*cmd):
    subprocess.run(cmd, check=True)


def render_svg(path, w, h, body, defs="", origin=(0, 0)):
    src = os.path.join(TMP, os.path.basename(path) + ".svg")
    doc = svg_doc(w, h, body, defs)
    if PERCENT != 100:
        w, h, doc = scale_svg(doc, origin, PERCENT)
    with open(src, "w") as f:
        f.write(doc)
    run("rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", path, src)


def picture(name, w, h, body, defs=""):
    path = os.path.join(OUT, name + ".png")
    render_svg(path, w, h, body, defs, ORIGINS[name])
    written.append((name, name + ".png"))


# Where the program draws each picture, in 96-DPI client coordinates (a list's
# pieces: in its window); a scaled picture is as large as its edges there. A
# picture drawn at several places gets the size of the place given; the others
# lie a multiple of 4 pixels away (a whole number of pixels at every scale), so
# the size holds there too, except where noted: there it may be a pixel off.
TAB_Y = 59
ORIGINS = {
    "logo": (0, 0),
    "CENTERLINE": (296, 85), "CENTERLINE_OUT": (296, 85),
    "pc": (57, 92), "mixer": (383, 92), "caution": (238, 169),
    "INPUTSELECTOR": (519, 106),          # also at (116, 157) in the warning box
    "CONNECT_IN": (196, 92), "CONNECT_OUT": (196, 92),
    "ROUTE_PC_IN": (92, 265), "ROUTE_AI_IN": (182, 245), "ROUTE_MIXER_IN": (376, 282),
    "ROUTE_PC_OUT": (94, 255), "ROUTE_AI_OUT": (182, 246), "ROUTE_MIXER_OUT": (380, 282),
    "FRAME": (383, 92),
    "pulldown_arrow": (558, 282),
    "pldwn_check_normal": (15, 6), "pldwn_check_focus": (15, 6),   # rows 18 apart
    "tool-icon": (38, 115),
    "L_LINE": (86, 315),                  # also at (86, 387) and (86, 429)
    "SLIDER_BASE": (321, 376),
    "SLIDER_KNOB": (318, 386),            # moves in steps of 6 pixels
    "BUTTON_L": (206, 460), "BUTTON_C": (226, 460), "BUTTON_R": (369, 460),
    # the warning box's and the ASIO overlay's frame; a list's starts at (0, -8),
    # its right and lower pieces follow its size
    "PLDWN_SHADOW_LU": (88, 136), "PLDWN_SHADOW_CU": (116, 138), "PLDWN_SHADOW_RU": (478, 136),
    "PLDWN_SHADOW_LC": (88, 161), "PLDWN_SHADOW_RC": (478, 161),
    "PLDWN_SHADOW_LD": (88, 247), "PLDWN_SHADOW_CD": (116, 247), "PLDWN_SHADOW_RD": (478, 247),
}


class _Origins(dict):
    # Families share a place: "ROUTE_PC_IN_VLM_GRAY" is drawn where "ROUTE_PC_IN" says.
    def __missing__(self, name):
        for key in sorted(self, key=len, reverse=True):
            if name.startswith(key + "_"):
                return self[key]
        if name.startswith("BUTTON_"):
            return self["BUTTON_" + name[-1]]
        raise KeyError("make_images: no place for %s" % name)


ORIGINS = _Origins(ORIGINS)


def grad(gid, stops, x1=0, y1=0, x2=0, y2=1, user_space=False):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        o, c, "" if op is None else ' stop-opacity="%s"' % op)
        for o, c, op in [(st + (None,))[:3] for st in stops])
    units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
            % (gid, x1, y1, x2, y2, units, s))


def write_png_rgba(path, w, h, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- frame
def logo():
    # A blue badge with the V, and the wordmark, white on the black band.
    defs = grad("badge", [(0, "#4A95F5"), (1, "#1F62C9")])
    mark = ('<rect x="8.5" y="6.5" width="18" height="18" rx="4" fill="url(#badge)" '
            'stroke="#5FA3FF" stroke-opacity="0.6"/>'
            '<path d="M12.6 10.8 L17.5 20.2 L22.4 10.8" fill="none" stroke="#FFFFFF" '
            'stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')
    word = ('<text x="33" y="21" font-family="%s" font-weight="bold" font-size="15.5" '
            'letter-spacing="2.4" fill="#FFFFFF">VELMORA</text>' % FONT)
    picture("logo", 150, 30, mark + word, defs)


TAB_H = 26


def tab_strip_svg(shown):
    """The whole tab strip (x as in the client area) with one slot shown."""
    defs = (grad("on", [(0, "#FAFAFA"), (0.55, "#EDEDED"), (1, PAGE)])
            + grad("off", [(0, "#C4C4C4"), (0.8, "#A4A4A4"), (1, "#8E8E8E")]))
    def shape(i, fill, stroke):
        b = 29 + 112 * i
        l0, l1, r1, r0 = b - 16, b - 6, b + 96, b + 106
        d = ("M%g %g C%g %g %g %g %g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g "
             "L%g %g C%g %g %g %g %g %g Z" % (
                 l0, TAB_H, l0 + 4, TAB_H, l1 - 3.5, 8, l1 - 2.2, 5,
                 l1 - 1.2, 3, l1, 2, l1 + 3, 2,
                 r1 - 3, 2, r1, 2, r1 + 1.2, 3,
                 r1 + 2.2, 5, r1 + 3.5, 8, r0 - 4, TAB_H, r0, TAB_H))
        return '<path d="%s" fill="url(#%s)" stroke="%s" stroke-width="1"/>' % (d, fill, stroke)
    body = '<rect width="596" height="%d" fill="#000"/>' % TAB_H
    for i in range(4):
        if i != shown:
            body += shape(i, "off", "#000000")
    body += shape(shown, "on", "#000000")
    # The shown tab opens into the body: no edge along its foot.
    b = 29 + 112 * shown
    body += '<rect x="%g" y="%d" width="%g" height="1" fill="%s"/>' % (b - 14.5, TAB_H - 1, 119, PAGE)
    return svg_doc(596, TAB_H, body, defs)


TAB_PIECES = [  # name, strip (the slot shown), x where it is cut, width
    ("tab_L-end_on", 0, 7, 22), ("tab_L-end_off", 1, 7, 22),
    ("tab_C_off", 1, 29 + 40, 2), ("tab_L_on", 1, 119, 22),
    ("tab_C_on", 1, 141 + 40, 2), ("tab_R_on", 1, 231, 22),
    ("tab_R_off", 1, 343, 22), ("tab_R-end_off", 1, 455, 22),
    ("tab_R-end_on", 3, 455, 22),
]
for _name, _shown, _x, _w in TAB_PIECES:
    ORIGINS[_name] = (_x, TAB_Y)


def render_tab_strip(shown, folder):
    """The whole strip at the current scale, as a PNG in folder."""
    doc = tab_strip_svg(shown)
    src = os.path.join(folder, "strip%d.svg" % shown)
    png = os.path.join(folder, "strip%d.png" % shown)
    size = []
    if PERCENT != 100:
        w, h, doc = scale_svg(doc, (0, TAB_Y), PERCENT)
        size = ["-w", str(w), "-h", str(h)]
    with open(src, "w") as f:
        f.write(doc)
    run("rsvg-convert", *size, "-f", "png", "-o", png, src)
    return png


def tabs():
    strips = {}
    for shown in (0, 1, 3):
        strips[shown] = render_tab_strip(shown, TMP)
    for name, shown, x, w in TAB_PIECES:
        # cut on the strip's scaled edges: the pieces of one strip meet exactly
        left, width, height = edge(x, PERCENT), span(x, w, PERCENT), span(TAB_Y, TAB_H, PERCENT)
        run("convert", strips[shown], "-crop", "%dx%d+%d+0" % (width, height, left), "+repage",
            "-strip", "PNG32:" + os.path.join(OUT, name + ".png"))
        written.append((name, name + ".png"))


def centerlines():
    # Dotted boundary between the computer side and the mixer side; it starts
    # below the USB panel and leaves the panel alone.
    for name in ("CENTERLINE", "CENTERLINE_OUT"):
        body = ('<path d="M3.5 156 V462" stroke="#B6B6B6" stroke-width="1" '
                'stroke-dasharray="2 3"/>')
        picture(name, 7, 471, body)


def pc():
    defs = (grad("lid", [(0, "#4A4A4A"), (1, "#2A2A2A")])
            + grad("scr", [(0, "#3C6FB8"), (0.6, "#1F3F73"), (1, "#17294A")], 0, 0, 1, 1)
            + grad("base", [(0, "#D8D8D8"), (1, "#A8A8A8")]))
    b = ('<rect x="16.5" y="38.5" width="96" height="64" rx="4" fill="url(#lid)" stroke="#1E1E1E"/>'
         '<rect x="21" y="43" width="87" height="54" fill="url(#scr)"/>'
         '<path d="M21 43 H108 V58 L21 79 Z" fill="#FFFFFF" opacity="0.07"/>'
         # the software on screen: a pair of decks
         '<circle cx="42" cy="68" r="11" fill="none" stroke="#9CC3FF" stroke-width="1.4" opacity="0.85"/>'
         '<circle cx="87" cy="68" r="11" fill="none" stroke="#9CC3FF" stroke-width="1.4" opacity="0.85"/>'
         '<circle cx="42" cy="68" r="2" fill="#9CC3FF"/><circle cx="87" cy="68" r="2" fill="#9CC3FF"/>'
         '<rect x="58" y="52" width="13" height="2" fill="#9CC3FF" opacity="0.7"/>'
         '<rect x="58" y="57" width="13" height="2" fill="#9CC3FF" opacity="0.5"/>'
         '<rect x="58" y="84" width="13" height="6" rx="1" fill="#9CC3FF" opacity="0.6"/>'
         '<path d="M6 103 H123 L119.5 110.5 Q118.5 112 116 112 H13 Q10.5 112 9.5 110.5 Z" '
         'fill="url(#base)" stroke="#8A8A8A" stroke-width="1"/>'
         '<rect x="54" y="103" width="21" height="2.5" rx="1" fill="#8E8E8E"/>'
         # cable from the side port to the USB panel
         '<rect x="118" y="108.5" width="5" height="4" rx="1" fill="#5A5A5A"/>'
         '<path d="M122 112 H128" stroke="#5A5A5A" stroke-width="3" />')
    picture("pc", 128, 164, b, defs)


USB_SYMBOL = ('<g fill="none" stroke="#7A7A7A" stroke-width="2" stroke-linecap="round" '
              'stroke-linejoin="round">'
              '<path d="M78 48 H122"/><path d="M88 48 L95 38 H104"/><path d="M98 48 L105 58 H112"/>'
              '</g><circle cx="75" cy="48" r="4" fill="#7A7A7A"/>'
              '<path d="M122 43.5 L130 48 L122 52.5 Z" fill="#7A7A7A"/>'
              '<rect x="104" y="35" width="6" height="6" fill="#7A7A7A"/>'
              '<circle cx="114" cy="58" r="3" fill="#7A7A7A"/>')


def connect(name, direction):
    defs = grad("plug", [(0, "#8C8C8C"), (1, "#5E5E5E")])
    b = ('<rect x="26.5" y="20.5" width="150" height="126" rx="10" fill="%s" stroke="#C2C2C2"/>'
         % PANEL)
    b += USB_SYMBOL
    # cable, with plugs where it meets the panel's sides
    b += '<path d="M0 112 H203" stroke="#5A5A5A" stroke-width="3"/>'
    b += ('<rect x="18" y="106" width="16" height="12" rx="2" fill="url(#plug)"/>'
          '<rect x="169" y="106" width="16" height="12" rx="2" fill="url(#plug)"/>')
    for cx in (86, 101, 116):   # direction of the audio on this page
        d = 2.5 * direction
        b += ('<polyline points="%g,121 %g,125 %g,129" fill="none" stroke="#8E8E8E" '
              'stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>'
              % (cx - d, cx + d, cx - d))
    picture(name, 203, 164, b, defs)


def caution():
    defs = grad("amb", [(0, "#FFC940"), (1, "#F0A000")])
    b = ('<path d="M12 2.5 L22.3 20.5 Q22.8 21.5 21.6 21.5 H2.4 Q1.2 21.5 1.7 20.5 Z" '
         'fill="url(#amb)" stroke="#B87800" stroke-width="1" stroke-linejoin="round"/>'
         '<rect x="10.8" y="8" width="2.4" height="7.5" rx="1.1" fill="#2A2000"/>'
         '<circle cx="12" cy="18.2" r="1.4" fill="#2A2000"/>')
    picture("caution", 24, 24, b, defs)


# ---------------------------------------------------------------- mixer
# Mixer picture, 160 x 164, drawn at (383, 92). Body x 0..140; to its right
# the INPUTSELECTOR close-up shows through.
CH_X = [16, 39, 62, 85]          # channel strip centres
SEL_Y, TRIM_Y, EQ_Y = 13, 31, (48, 61, 74)
FADER_TOP, FADER_BOTTOM, FADER_CAP = 92, 128, 114
ASSIGN_Y, XF_Y = 139, 153
MIC_XY = [(110, 13), (128, 13)]
MASTER_XY = (119, 40)

# Outline rectangles (x, y, w, h) around the controls, in picture pixels.
FRAMES = {
    "FRAME_INPUTSELECTOR": (5, 4, 92, 18),
    "FRAME_TC1": (CH_X[0] - 9, 22, 18, 18), "FRAME_TC2": (CH_X[1] - 9, 22, 18, 18),
    "FRAME_TC3": (CH_X[2] - 9, 22, 18, 18), "FRAME_TC4": (CH_X[3] - 9, 22, 18, 18),
    "FRAME_CH1FD": (CH_X[0] - 8, 86, 16, 48), "FRAME_CH2FD": (CH_X[1] - 8, 86, 16, 48),
    "FRAME_CH3FD": (CH_X[2] - 8, 86, 16, 48), "FRAME_CH4FD": (CH_X[3] - 8, 86, 16, 48),
    "FRAME_CFA": (12, 145, 38, 16), "FRAME_CFB": (52, 145, 38, 16),
    "FRAME_TMIC": (101, 4, 36, 18), "FRAME_MASTER": (106, 27, 26, 26),
}


def knob(cx, cy, r, cap="#D4D4D4", pointer="#111", angle=-140):
    a = math.radians(angle - 90)
    px, py = cx + math.cos(a) * (r - 1.2), cy + math.sin(a) * (r - 1.2)
    return ('<circle cx="%g" cy="%g" r="%g" fill="#0E0E0E"/>'
            '<circle cx="%g" cy="%g" r="%g" fill="url(#cap%s)"/>'
            '<path d="M%g %g L%g %g" stroke="%s" stroke-width="1.3" stroke-linecap="round"/>'
            % (cx, cy + 0.6, r + 0.9, cx, cy, r, cap[1:], cx, cy, px, py, pointer))


def mixer():
    caps = {"#D4D4D4": ("#F2F2F2", "#B0B0B0"), "#4A4A4A": ("#6A6A6A", "#2E2E2E"),
            "#8FB8F0": ("#B8D4FA", "#5C8CCC")}
    defs = grad("body", [(0, "#3A3A3A"), (1, "#242424")])
    defs += grad("fcap", [(0, "#F4F4F4"), (1, "#B4B4B4")])
    for key, (a, b) in caps.items():
        defs += ('<radialGradient id="cap%s" cx="0.4" cy="0.35" r="0.75">'
                 '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                 '</radialGradient>' % (key[1:], a, b))
    s = ('<rect x="0.5" y="0.5" width="140" height="163" rx="7" fill="url(#body)" stroke="#121212"/>'
         '<rect x="1.5" y="1.5" width="138" height="161" rx="6" fill="none" stroke="#FFFFFF" '
         'stroke-opacity="0.10"/>')
    # strip separators and the master section's panel
    for x in (27.5, 50.5, 73.5, 96.5):
        s += '<path d="M%g 4 V134" stroke="#161616" stroke-width="1"/>' % x
    s += '<rect x="98.5" y="3.5" width="39" height="131" rx="3" fill="#2E2E2E" stroke="#1A1A1A"/>'
    for cx in CH_X:
        # input selector: a small rotary switch with its position dots
        for k in range(5):
            a = math.radians(-120 + 60 * k - 90)
            s += '<circle cx="%g" cy="%g" r="0.7" fill="#9A9A9A"/>' % (
                cx + math.cos(a) * 7.2, SEL_Y + math.sin(a) * 7.2)
        s += knob(cx, SEL_Y, 4.6, "#4A4A4A", "#F0F0F0", 60)
        s += knob(cx, TRIM_Y, 5.6, "#D4D4D4", "#111", -20)
        for ey in EQ_Y:
            s += knob(cx, ey, 4.4, "#4A4A4A", "#F0F0F0", 0)
        # cue button
        s += '<rect x="%g" y="82" width="8" height="4" rx="1" fill="#5A5A5A"/>' % (cx - 4)
        # fader slot, scale and cap
        s += '<rect x="%g" y="%d" width="2" height="%d" rx="1" fill="#0A0A0A"/>' % (
            cx - 1, FADER_TOP, FADER_BOTTOM - FADER_TOP)
        for ty in range(FADER_TOP + 2, FADER_BOTTOM, 6):
            s += '<path d="M%g %g H%g" stroke="#6A6A6A" stroke-width="1"/>' % (cx - 6, ty + 0.5, cx - 3.5)
        s += ('<rect x="%g" y="%g" width="12" height="7" rx="1.2" fill="url(#fcap)" stroke="#202020" '
              'stroke-width="0.8"/><path d="M%g %g H%g" stroke="#202020" stroke-width="1"/>'
              % (cx - 6, FADER_CAP - 3.5, cx - 5, FADER_CAP + 0.5, cx + 5))
        # crossfader assign: A / THRU / B toggle
        s += '<rect x="%g" y="%g" width="10" height="4" rx="2" fill="#0E0E0E"/>' % (cx - 5, ASSIGN_Y - 2)
        s += '<rect x="%g" y="%g" width="4" height="5" rx="1" fill="#C8C8C8"/>' % (cx - 2, ASSIGN_Y - 2.5)
    # crossfader with its A and B ends
    s += '<rect x="26" y="%g" width="51" height="2" rx="1" fill="#0A0A0A"/>' % (XF_Y - 1)
    for tx in range(28, 77, 6):
        s += '<path d="M%g %g V%g" stroke="#5A5A5A" stroke-width="1"/>' % (tx + 0.5, XF_Y - 5, XF_Y - 3)
    s += ('<rect x="47.5" y="%g" width="7" height="12" rx="1.2" fill="url(#fcap)" stroke="#202020" '
          'stroke-width="0.8"/><path d="M51 %g V%g" stroke="#202020" stroke-width="1"/>'
          % (XF_Y - 6, XF_Y - 5, XF_Y + 5))
    s += ('<text x="15" y="%g" font-family="%s" font-weight="bold" font-size="7" fill="#9A9A9A">A</text>'
          '<text x="82" y="%g" font-family="%s" font-weight="bold" font-size="7" fill="#9A9A9A">B</text>'
          % (XF_Y + 2.5, FONT, XF_Y + 2.5, FONT))
    # master section: mic, master level, meter, headphones
    for mx, my in MIC_XY:
        s += knob(mx, my, 4.8, "#D4D4D4", "#111", -30)
    s += knob(MASTER_XY[0], MASTER_XY[1], 8.2, "#D4D4D4", "#111", 40)
    colours = ["#E5483D"] * 2 + ["#F0B429"] * 3 + ["#3DCB6C"] * 10
    for k, c in enumerate(colours):
        y = 58 + 4 * k
        for mx in (114, 121):
            s += '<rect x="%d" y="%d" width="5" height="2.6" rx="0.5" fill="%s" opacity="%s"/>' % (
                mx, y, c, "1" if k >= 6 else "0.35")
    s += knob(110, 125, 4.0, "#4A4A4A", "#F0F0F0", 20) + knob(128, 125, 4.0, "#4A4A4A", "#F0F0F0", -40)
    s += '<circle cx="119" cy="150" r="4" fill="#111" stroke="#7A7A7A" stroke-width="1.2"/>'
    # USB port on the mixer's rear edge (left side of this view)
    s += '<rect x="0" y="108" width="3" height="8" fill="#151515"/>'
    picture("mixer", 160, 164, s, defs)


def frames():
    for name, (x, y, w, h) in FRAMES.items():
        b = ('<rect x="%g" y="%g" width="%g" height="%g" rx="3" fill="none" stroke="%s" '
             'stroke-opacity="0.35" stroke-width="4"/>'
             '<rect x="%g" y="%g" width="%g" height="%g" rx="3" fill="none" stroke="%s" '
             'stroke-width="2"/>' % (x, y, w, h, OUTLINE, x, y, w, h, OUTLINE))
        picture(name, 160, 164, b)


def input_selector():
    # Close-up of one channel's input selector: the switch and its positions,
    # with the computer's USB position lit.
    defs = (grad("ip", [(0, "#3C3C3C"), (1, "#262626")])
            + '<radialGradient id="capk" cx="0.4" cy="0.35" r="0.8"><stop offset="0" '
              'stop-color="#707070"/><stop offset="1" stop-color="#2A2A2A"/></radialGradient>')
    cx, cy = 38, 46
    b = '<rect x="1.5" y="1.5" width="73" height="87" rx="8" fill="url(#ip)" stroke="#111"/>'
    b += ('<text x="38" y="14" text-anchor="middle" font-family="%s" font-weight="bold" '
          'font-size="7.5" letter-spacing="0.5" fill="#BDBDBD">INPUT</text>' % FONT)
    for k in range(7):
        a = math.radians(-135 + 45 * k - 90)
        lit = k == 5
        b += '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (
            cx + math.cos(a) * 21, cy + math.sin(a) * 21, 2.4 if lit else 1.5,
            "#4FA6FF" if lit else "#8A8A8A")
    a = math.radians(-135 + 45 * 5 - 90)
    b += ('<circle cx="%g" cy="%g" r="15" fill="#0E0E0E"/><circle cx="%g" cy="%g" r="13.5" '
          'fill="url(#capk)"/>' % (cx, cy + 1, cx, cy))
    b += '<path d="M%g %g L%g %g" stroke="#F4F4F4" stroke-width="2.2" stroke-linecap="round"/>' % (
        cx + math.cos(a) * 4, cy + math.sin(a) * 4, cx + math.cos(a) * 12, cy + math.sin(a) * 12)
    b += ('<rect x="19" y="73" width="38" height="11" rx="5.5" fill="%s"/>'
          '<text x="38" y="81.5" text-anchor="middle" font-family="%s" font-weight="bold" '
          'font-size="8" fill="#FFFFFF">USB</text>' % (BLUE, FONT))
    picture("INPUTSELECTOR", 76, 90, b, defs)


# ---------------------------------------------------------------- routes
DASH = 'stroke-dasharray="4 3"'


def line(x1, y1, x2, y2, colour, dashed=False, phase=0):
    extra = (' %s stroke-dashoffset="%g"' % (DASH, phase)) if dashed else ""
    return ('<path d="M%g %g L%g %g" stroke="%s" stroke-width="2" fill="none"%s/>'
            % (x1, y1, x2, y2, colour, extra))


def head(tipx, y, direction, colour):
    # filled arrowhead, 7 long and 8 wide
    bx = tipx - 7 * direction
    return '<path d="M%g %g L%g %g L%g %g Z" fill="%s"/>' % (tipx, y, bx, y - 4, bx, y + 4, colour)


def node(cx, cy, colour):
    return '<circle cx="%g" cy="%g" r="4.5" fill="#FFFFFF" stroke="%s" stroke-width="2"/>' % (cx, cy, colour)


def hline(x1, x2, y, colour, dashed, origin):
    # Dashes are phased by the client x, so that pieces of two pictures line up.
    x1, x2 = min(x1, x2), max(x1, x2)
    return line(x1, y, x2, y, colour, dashed, (origin + x1) % 7)


# Mixer input page. Rows' centres in the client area: 292 + 32 (r - 1).
ROWS_IN = [292 + 32 * k for k in range(5)]


def routes_in():
    ox, oy = 92, 265             # ROUTE_PC_IN_*
    start, bus, circle = 112 - ox, 150 - ox, 196 - ox
    mid = (ROWS_IN[0] + ROWS_IN[3]) / 2 - oy
    for name, lower, dashed in (("ROUTE_PC_IN_VLM_GRAY", GREY, True),
                                ("ROUTE_PC_IN_NOVLM_GRAY", GREY, False),
                                ("ROUTE_PC_IN_VLM_BLUE", BLUE, False)):
        b = ""
        for y in ROWS_IN[:4]:
            b += hline(start, bus + 1, y - oy, GREY, False, ox)
        b += line(bus, ROWS_IN[0] - oy - 1, bus, ROWS_IN[3] - oy + 1, GREY)
        b += hline(bus, circle - 4, mid, GREY, False, ox)
        b += node(circle, mid, GREY)
        b += hline(start, 116, ROWS_IN[4] - oy, lower, dashed, ox)
        picture(name, 116, 200, b)

    ox, oy = 182, 245            # ROUTE_AI_IN_*
    start, bus, tip = 201 - ox, 242 - ox, 320 - ox
    mid = (ROWS_IN[0] + ROWS_IN[3]) / 2 - oy
    for name, upper, lower, dashed in (("ROUTE_AI_IN_BLUE", BLUE, BLUE, False),
                                       ("ROUTE_AI_IN_VLM_BLUE", BLUE, GREY, False),
                                       ("ROUTE_AI_IN_VLM_GRAY", GREY, GREY, True)):
        b = hline(start, bus + 1, mid, upper, dashed, ox)
        b += line(bus, ROWS_IN[0] - oy - 1, bus, ROWS_IN[3] - oy + 1, upper, dashed)
        for y in ROWS_IN[:4]:
            b += hline(bus, tip - 6, y - oy, upper, dashed, ox) + head(tip, y - oy, 1, upper)
        b += hline(208 - ox, tip - 6, ROWS_IN[4] - oy, lower, dashed, ox)
        b += head(tip, ROWS_IN[4] - oy, 1, lower)
        picture(name, 160, 220, b)

    for name, colour, dashed in (("ROUTE_MIXER_IN_BLUE", BLUE, False),
                                 ("ROUTE_MIXER_IN_GRAY", GREY, False),
                                 ("ROUTE_MIXER_IN_VLM_GRAY", GREY, True)):
        picture(name, 40, 20, hline(6, 33, 10, colour, dashed, 376) + head(38, 10, 1, colour))


# Mixer output page: rows 1 to 6.
ROWS_OUT = [292 + 32 * k for k in range(6)]


def routes_out():
    ox, oy = 94, 255             # ROUTE_PC_OUT_*
    tip, bus, circle = 112 - ox, 150 - ox, 194 - ox
    mid = ROWS_OUT[2] - oy
    for name, lower in (("ROUTE_PC_OUT_GRAY", BLUE), ("ROUTE_PC_OUT_VLM_GRAY", GREY)):
        b = ""
        for y in ROWS_OUT[:5]:
            b += hline(tip + 6, bus + 1, y - oy, GREY, False, ox) + head(tip, y - oy, -1, GREY)
        b += line(bus, ROWS_OUT[0] - oy - 1, bus, ROWS_OUT[4] - oy + 1, GREY)
        b += hline(bus, circle - 4, mid, GREY, False, ox) + node(circle, mid, GREY)
        b += hline(tip + 6, 116, ROWS_OUT[5] - oy, lower, False, ox) + head(tip, ROWS_OUT[5] - oy, -1, lower)
        picture(name, 116, 220, b)

    ox, oy = 182, 246            # ROUTE_AI_OUT_*
    tip, bus, end = 201 - ox, 282 - ox, 320 - ox
    mid = ROWS_OUT[2] - oy
    for name, upper, lower in (("ROUTE_AI_OUT_BLUE", BLUE, BLUE),
                               ("ROUTE_AI_OUT_VLM_BLUE", BLUE, GREY),
                               ("ROUTE_AI_OUT_VLM_GRAY", GREY, GREY)):
        b = ""
        for y in ROWS_OUT[:5]:
            b += hline(bus - 1, end, y - oy, upper, False, ox)
        b += line(bus, ROWS_OUT[0] - oy - 1, bus, ROWS_OUT[4] - oy + 1, upper)
        b += hline(tip + 6, bus, mid, upper, False, ox) + head(tip, mid, -1, upper)
        b += hline(210 - ox, end, ROWS_OUT[5] - oy, lower, False, ox)
        picture(name, 160, 220, b)

    for name, colour, dashed in (("ROUTE_MIXER_OUT_BLUE", BLUE, False),
                                 ("ROUTE_MIXER_OUT_GRAY", GREY, False),
                                 ("ROUTE_MIXER_OUT_VLM_GRAY", GREY, True)):
        picture(name, 26, 20, hline(11, 25, 10, colour, dashed, 380) + head(5, 10, -1, colour))


# ---------------------------------------------------------------- pull-down
def pulldown():
    defs = grad("pd", [(0, "#5A5A5A"), (1, "#2C2C2C")])
    b = ('<rect width="16" height="20" fill="#000"/>'
         '<rect x="1" y="1" width="14" height="18" fill="url(#pd)"/>'
         '<rect x="1" y="1" width="14" height="1" fill="#FFFFFF" opacity="0.18"/>'
         '<path d="M4.5 8 H11.5 L8 12.5 Z" fill="#F2F2F2"/>')
    picture("pulldown_arrow", 16, 20, b, defs)
    for name, colour in (("pldwn_check_normal", INK), ("pldwn_check_focus", "#FFFFFF")):
        b = ('<path d="M6.5 9.5 L9.8 12.8 L16 5.8" fill="none" stroke="%s" stroke-width="2" '
             'stroke-linecap="round" stroke-linejoin="round"/>' % colour)
        picture(name, 22, 18, b)


# Soft drop shadow around a box: the box casts it 3 px down, blurred.
SHADOW_SIGMA, SHADOW_STRENGTH, SHADOW_DROP = 4.5, 0.7, 3.0
# name: size, and where the box's edge lies in the piece (None: unbounded that
# way): L the box's left edge (box to the right), R its right edge, T its top,
# B its bottom.
SHADOW_PIECES = {
    "PLDWN_SHADOW_LU": (28, 25, ("L", 14), ("T", 8)),
    "PLDWN_SHADOW_CU": (2, 25, None, ("T", 6)),
    "PLDWN_SHADOW_RU": (28, 25, ("R", 14), ("T", 8)),
    "PLDWN_SHADOW_LC": (28, 2, ("L", 14), None),
    "PLDWN_SHADOW_RC": (28, 2, ("R", 14), None),
    "PLDWN_SHADOW_LD": (28, 28, ("L", 14), ("B", 9)),
    "PLDWN_SHADOW_CD": (2, 28, None, ("B", 9)),
    "PLDWN_SHADOW_RD": (28, 28, ("R", 14), ("B", 9)),
}


def shadow_profile(percent):
    """The blur's cumulative profile and the drop at a scale."""
    sigma, drop = SHADOW_SIGMA, SHADOW_DROP
    if percent != 100:
        # the blur and the drop grow with the scale; the box's edges are scaled edges
        sigma, drop = sigma * percent / 100.0, drop * percent / 100.0

    def F(d):
        return 0.5 * (1.0 + math.erf(d / (sigma * math.sqrt(2.0))))
    return F, drop


def shadows():
    strength = SHADOW_STRENGTH
    F, drop = shadow_profile(PERCENT)
    for name, (w, h, ex, ey) in SHADOW_PIECES.items():
        if PERCENT != 100:
            ox, oy = ORIGINS[name]
            if ex:
                ex = (ex[0], span(ox, ex[1], PERCENT))
            if ey:
                ey = (ey[0], span(oy, ey[1], PERCENT))
            w, h = span(ox, w, PERCENT), span(oy, h, PERCENT)
        rows = []
        for y in range(h):
            row = []
            for x in range(w):
                px, py = x + 0.5, y + 0.5
                fx, inx = 1.0, True
                if ex:
                    side, e = ex
                    fx = F(px - e) if side == "L" else F(e - px)
                    inx = px >= e if side == "L" else px < e
                fy, iny = 1.0, True
                if ey:
                    side, e = ey
                    fy = F(py - (e + drop)) if side == "T" else F((e + drop) - py)
                    iny = py >= e if side == "T" else py < e
                a = 0 if (inx and iny) else int(round(255 * strength * fx * fy))
                row.append((0, 0, 0, a))
            rows.append(row)
        write_png_rgba(os.path.join(OUT, name + ".png"), w, h, rows)
        written.append((name, name + ".png"))


# ---------------------------------------------------------------- about, ASIO
def tool_icon():
    defs = (grad("spk", [(0, "#4C4C4C"), (1, "#262626")])
            + '<radialGradient id="cone" cx="0.45" cy="0.4" r="0.7"><stop offset="0" '
              'stop-color="#8A8A8A"/><stop offset="1" stop-color="#1C1C1C"/></radialGradient>'
            + grad("gear", [(0, "#5AA0FF"), (1, "#2266CC")]))
    b = ('<rect x="5.5" y="2.5" width="28" height="42" rx="4" fill="url(#spk)" stroke="#151515"/>'
         '<circle cx="19.5" cy="12" r="5" fill="url(#cone)" stroke="#111"/>'
         '<circle cx="19.5" cy="12" r="1.6" fill="#B0B0B0"/>'
         '<circle cx="19.5" cy="30" r="10" fill="url(#cone)" stroke="#111"/>'
         '<circle cx="19.5" cy="30" r="6.5" fill="none" stroke="#000" stroke-opacity="0.35"/>'
         '<circle cx="19.5" cy="30" r="2.6" fill="#B0B0B0"/>')
    # gear wheel over the lower right corner
    cx, cy, ro, ri, teeth = 35, 34, 11, 8.2, 8
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4) - math.pi / 2
        r = ro if (k % 4) in (1, 2) else ri
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    b += ('<polygon points="%s" fill="url(#gear)" stroke="%s" stroke-width="2.2" '
          'stroke-linejoin="round" paint-order="stroke"/>' % (" ".join(pts), PAGE))
    b += '<polygon points="%s" fill="url(#gear)" stroke="#1C55AA" stroke-width="0.8" stroke-linejoin="round"/>' % " ".join(pts)
    b += '<circle cx="%g" cy="%g" r="3.4" fill="%s" stroke="#1C55AA" stroke-width="0.8"/>' % (cx, cy, PAGE)
    picture("tool-icon", 48, 48, b, defs)


def asio():
    b = ('<path d="M6.5 0 V11.5 H80" fill="none" stroke="#9A9A9A" stroke-width="1"/>'
         '<circle cx="80" cy="11.5" r="1.5" fill="#9A9A9A"/>')
    picture("L_LINE", 82, 14, b)

    # Slider base: tick n under the knob centre of n blocks (x 6n - 5).
    b = ""
    for n in range(1, 31):
        x = 6 * n - 5 + 0.5
        tall = n in (1, 30) or n % 5 == 0
        b += '<path d="M%g %d V9" stroke="%s" stroke-width="1"/>' % (x, 2 if tall else 5,
                                                                     "#6A6A6A" if tall else "#9A9A9A")
    b += '<path d="M19.5 10 L17 13 H22 Z" fill="%s"/>' % BLUE  # the standard setting, 4 blocks
    b += ('<rect x="0.5" y="19.5" width="177" height="4" rx="2" fill="#3A3A3A" stroke="#2A2A2A"/>'
          '<path d="M2 24.5 H176" stroke="#FFFFFF" stroke-width="1" opacity="0.8"/>')
    picture("SLIDER_BASE", 178, 30, b)

    defs = grad("kn", [(0, "#FBFBFB"), (0.5, "#E2E2E2"), (1, "#B8B8B8")])
    b = ('<rect x="0.5" y="0.5" width="8" height="23" rx="2" fill="url(#kn)" stroke="#4A4A4A"/>'
         '<path d="M4.5 5 V19" stroke="#2A2A2A" stroke-width="1"/>')
    picture("SLIDER_KNOB", 9, 24, b, defs)

    # Button, three slices. The caption picture stretches the middle slice
    # over the whole height, so the caps share its vertical profile.
    looks = {"NORMAL": ("#626262", "#3C3C3C", "#1E1E1E"),
             "OVER": ("#7C7C7C", "#525252", "#262626"),
             "ON": ("#C4C4C4", "#DADADA", "#6E6E6E")}
    for state, (top, bottom, rim) in looks.items():
        defs = grad("g", [(0, top), (1, bottom)], 0, 0, 0, 25, user_space=True)
        c = ('<rect width="2" height="25" fill="url(#g)"/>'
             '<rect width="2" height="1" fill="%s"/><rect y="24" width="2" height="1" fill="%s"/>'
             '<rect y="1" width="2" height="1" fill="#FFFFFF" opacity="%s"/>'
             % (rim, rim, "0.16" if state != "ON" else "0"))
        picture("BUTTON_%s_C" % state, 2, 25, c, defs)
        for side in ("L", "R"):
            x = 0.5 if side == "L" else -12.5
            cap = ('<rect x="%g" y="0.5" width="32" height="24" rx="5" fill="url(#g)" stroke="%s"/>'
                   % (x, rim))
            if state != "ON":
                cap += ('<path d="M%g 1.5 H%g" stroke="#FFFFFF" stroke-opacity="0.16"/>'
                        % ((4, 20) if side == "L" else (0, 16)))
            picture("BUTTON_%s_%s" % (state, side), 20, 25, cap, defs)


# ---------------------------------------------------------------- icon 128
def app_icon():
    def icon_svg(size):
        s = size / 256.0
        defs = (grad("bg", [(0, "#3A3A3A"), (1, "#141414")])
                + grad("cap", [(0, "#FFFFFF"), (1, "#BEBEBE")]))
        b = '<g transform="scale(%g)">' % s
        b += '<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#bg)" stroke="#000" stroke-width="4"/>'
        b += '<rect x="14" y="14" width="228" height="228" rx="39" fill="none" stroke="#FFFFFF" stroke-opacity="0.12" stroke-width="4"/>'
        slots = [(76, 150), (128, 96), (180, 170)]
        for x, cap in slots:
            b += '<rect x="%d" y="48" width="14" height="160" rx="7" fill="#050505"/>' % (x - 7)
            fill = "url(#cap)" if x != 128 else BLUE
            b += '<rect x="%d" y="%d" width="48" height="30" rx="7" fill="%s" stroke="#000" stroke-width="3"/>' % (
                x - 24, cap - 15, fill)
            b += '<rect x="%d" y="%d" width="36" height="5" fill="#000" opacity="0.55"/>' % (x - 18, cap - 2)
        b += "</g>"
        return svg_doc(size, size, b, defs)

    def icon16_svg():
        defs = grad("bg", [(0, "#3A3A3A"), (1, "#141414")])
        b = '<rect x="0.5" y="0.5" width="15" height="15" rx="3" fill="url(#bg)" stroke="#000"/>'
        for x, cap, c in ((4, 9, "#E6E6E6"), (8, 5, BLUE), (12, 10, "#E6E6E6")):
            b += '<rect x="%g" y="3" width="1" height="10" fill="#000"/>' % (x - 0.5)
            b += '<rect x="%g" y="%g" width="3" height="2" fill="%s"/>' % (x - 1.5, cap - 1, c)
        return svg_doc(16, 16, b, defs)

    def icon_small_svg(n):
        # The 16-pixel design fitted to 20 and 24 pixels (the small icon at
        # 125 and 150%): two-pixel slots on whole pixels, mirrored.
        defs = grad("bg", [(0, "#3A3A3A"), (1, "#141414")])
        b = ('<rect x="0.5" y="0.5" width="%d" height="%d" rx="%g" fill="url(#bg)" stroke="#000"/>'
             % (n - 1, n - 1, 3.0 * n / 16))
        side = n // 4 - 1
        top, cap_h = round(3.0 * n / 16), round(2.0 * n / 16)
        for x, cap, c in ((side, 9, "#E6E6E6"), (n // 2 - 1, 5, BLUE), (n - side - 2, 10, "#E6E6E6")):
            b += '<rect x="%d" y="%d" width="2" height="%d" fill="#000"/>' % (x, top, n - 2 * top)
            b += '<rect x="%d" y="%d" width="6" height="%d" fill="%s"/>' % (
                x - 2, round(cap * n / 16.0 - cap_h / 2.0), cap_h, c)
        return svg_doc(n, n, b, defs)

    def entry(size):
        src = os.path.join(TMP, "icon%d.svg" % size)
        with open(src, "w") as f:
            f.write(icon16_svg() if size == 16 else icon_small_svg(size) if size < 32 else icon_svg(size))
        png = os.path.join(TMP, "icon%d.png" % size)
        run("rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png", "-o", png, src)
        if size < 256:
            return size, icon_dib(*read_png_rgba(png))
        # The 256 entry is a PNG stream, as the shell reads it; the smaller ones
        # are bitmaps, which every version of Windows reads.
        stream = os.path.join(TMP, "icon%d-stream.png" % size)
        run("convert", png, "-strip", "PNG32:" + stream)
        with open(stream, "rb") as f:
            return size, f.read()

    entries = {size: entry(size) for size in ICON_SIZES}
    write_ico(os.path.join(ICONS, "app.ico"), [entries[size] for size in (256, 48, 32, 16)])
    write_ico(os.path.join(ICONS, "app_all_sizes.ico"), [entries[size] for size in ICON_SIZES])


# Every size the shell asks for, from the small icon at 100% (16) to the large
# one in the Explorer (256), largest first.
ICON_SIZES = (256, 64, 48, 40, 32, 24, 20, 16)


def write_rc(percent=100):
    """The resource script of one set: the 100 set as type "IMAGE", another as
    "IMAGE<percent>" under the same names (the program finds a set by its type)."""
    kind = "IMAGE" if percent == 100 else "IMAGE%d" % percent
    folder = "images" if percent == 100 else "images_%d" % percent
    lines = ["// Every picture of the program%s, as a PNG of the custom type \"%s\"."
             % ("" if percent == 100 else " at %d%%" % percent, kind),
             "// Generated by art/make-images.sh; the names are stored in upper case.",
             ""]
    for name, file in written:
        lines.append('%s %s "%s/%s"' % (name.upper(), kind, folder, file))
    with open(os.path.join(OUT, "images.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


def tool_versions():
    """The renderers and the font the pictures depend on, byte for byte."""
    def first_line(*cmd):
        try:
            out = subprocess.run(cmd, capture_output=True, text=True).stdout.strip()
        except OSError:
            return "?"
        return out.splitlines()[0] if out else "?"
    rsvg = first_line("rsvg-convert", "--version").replace("rsvg-convert version ", "")
    magick = first_line("convert", "-version").replace("Version: ", "").split(" Q")[0]
    font = first_line("fc-list", "--format", "%{fontversion}\n", "Liberation Sans:bold")
    return "rsvg-convert %s, %s, Liberation Sans %s" % (rsvg, magick, font)


def write_manifest(sizes):
    """One line a picture: its name, its size in this set, its 96-DPI size and
    the client place its scaled size follows from."""
    lines = ["# Pictures of QX-7000_Config at %d%% (%d DPI), generated by art/make-images.sh."
             % (PERCENT, edge(96, PERCENT)),
             "# drawn with: " + tool_versions(),
             "# name\twidth\theight\twidth96\theight96\tx96\ty96"]
    for name, file in written:
        w, h = png_size(os.path.join(OUT, file))
        w96, h96 = sizes[name]
        x, y = ORIGINS[name]
        lines.append("\t".join(str(v) for v in (name, w, h, w96, h96, x, y)))
    with open(os.path.join(OUT, "manifest.tsv"), "w") as f:
        f.write("\n".join(lines) + "\n")


def draw_set(root, percent, sizes96=None):
    """Draws every picture at one scale; returns {name: (width, height)}."""
    tmp = tempfile.mkdtemp(prefix="qx-art-")
    configure(root, percent, tmp)
    del written[:]
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".png"):
            os.remove(os.path.join(OUT, f))
    logo()
    tabs()
    centerlines()
    pc()
    mixer()
    input_selector()
    caution()
    connect("CONNECT_IN", 1)
    connect("CONNECT_OUT", -1)
    frames()
    routes_in()
    routes_out()
    pulldown()
    shadows()
    tool_icon()
    asio()
    written.sort(key=lambda p: p[0].upper())
    if percent == 100:
        os.makedirs(ICONS, exist_ok=True)
        app_icon()
        write_rc()
    else:
        write_manifest(sizes96)
        write_rc(percent)
    shutil.rmtree(tmp)
    return {name: png_size(os.path.join(OUT, file)) for name, file in written}


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws the pictures of QX-7000_Config.")
    parser.add_argument("--scale", type=int, action="append", choices=SCALES,
                        help="percent; may be given more than once (default 100)")
    parser.add_argument("--all", action="store_true", help="every scale")
    parser.add_argument("--root", default=ROOT, help="write below this folder instead of the source tree")
    args = parser.parse_args(argv)
    for tool in ("rsvg-convert", "convert"):
        if not shutil.which(tool):
            sys.exit("make_images: %s is missing (see the header of this script)" % tool)
    scales = SCALES if args.all else sorted(set(args.scale or [100]))
    # The 96-DPI sizes come from the 100 set, drawn into a scratch folder when
    # it is not asked for.
    scratch = None
    if 100 in scales:
        sizes96 = draw_set(args.root, 100)
    else:
        scratch = tempfile.mkdtemp(prefix="qx-art-96-")
        sizes96 = draw_set(scratch, 100)
    for percent in scales:
        if percent != 100:
            draw_set(args.root, percent, sizes96)
    if scratch:
        shutil.rmtree(scratch)
    print("make_images: %d pictures at %s%% written%s" % (
        len(sizes96), ", ".join(str(p) for p in scales), ", and the icons" if 100 in scales else ""))


if __name__ == "__main__":
    main()
