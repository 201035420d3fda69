#!/usr/bin/env python3
"""midtones.py [PICTURE X,Y,W,H NAME] ...: how smooth a text's edges are, measured from outside.

In each box of a screenshot (the client area, 596 x 556): the background is the box's most
frequent colour; ink is a pixel whose grey differs from the background's by more than 10;
a mid-tone is an ink pixel between a quarter and three quarters of the way from the darkest
ink to the background. Prints the share of mid-tones among the ink. Without arguments it
measures the three texts of the reviewed references (ASIO explanation, MIXER INPUT hints,
About title) and fails when one is below 0.32. Needs ImageMagick (convert)."""
import collections
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
E2E = os.path.join(ROOT, "tests", "e2e", "reference")
PAGES = os.path.join(ROOT, "mixer_config", "pages", "reference")

# The texts' boxes on the pages (where the pages draw their labels).
DEFAULTS = [
    ("ASIO explanation", [(os.path.join(E2E, "asio-page.png"), (37, 152, 519, 95))]),
    ("MIXER INPUT hints", [(os.path.join(PAGES, "input-usb-a-certify-on-en.png"), (60, 443, 230, 56)),
                           (os.path.join(PAGES, "input-usb-a-certify-on-en.png"), (330, 443, 217, 70))]),
    ("About title", [(os.path.join(PAGES, "about-en.png"), (97, 133, 460, 14))]),
]


def greys(path, box):
    x, y, w, h = box
    raw = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return [(raw[i] * 299 + raw[i + 1] * 587 + raw[i + 2] * 114) / 1000 for i in range(0, len(raw), 3)]


def counts(pixels):
    background = collections.Counter(round(g) for g in pixels).most_common(1)[0][0]
    ink = [g for g in pixels if abs(g - background) > 10]
    if not ink:
        return 0, 0
    darkest = max(ink, key=lambda g: abs(g - background))
    span = background - darkest
    mid = [g for g in ink if 0.25 <= (g - darkest) / span <= 0.75]
    return len(ink), len(mid)


def measure(name, parts):
    ink = mid = 0
    for path, box in parts:
        i, m = counts(greys(path, box))
        ink += i
        mid += m
    share = mid / ink if ink else 0
    print(f"{name:20s} ink {ink:6d}  mid-tones {mid:6d}  share {share:.2f}")
    return share


def main(args):
    if not args:
        return 0 if min(measure(name, parts) for name, parts in DEFAULTS) >= 0.32 else 1
    if len(args) % 3:
        print(__doc__, file=sys.stderr)
        return 2
    for i in range(0, len(args), 3):
        measure(args[i + 2], [(args[i], tuple(int(v) for v in args[i + 1].split(",")))])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
