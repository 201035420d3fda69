#!/usr/bin/env python3
"""compare_images.py REFERENCE ACTUAL [TOLERANCE] [--ignore X,Y,W,H ...]: same size and every channel
within TOLERANCE (1), outside the ignored rectangles (areas that animate, such as a pulsing outline)."""
import subprocess
import sys


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    w, h = map(int, size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return w, h, raw


def main():
    args = sys.argv[1:]
    ignored = []
    while "--ignore" in args:
        i = args.index("--ignore")
        ignored.append(tuple(map(int, args[i + 1].split(","))))
        del args[i:i + 2]
    ref, act = args[0], args[1]
    tolerance = int(args[2]) if len(args) > 2 else 1
    rw, rh, rp = pixels(ref)
    aw, ah, ap = pixels(act)
    if (rw, rh) != (aw, ah):
        print(f"size differs: reference {rw}x{rh}, actual {aw}x{ah}")
        return 1
    def kept(i):
        x, y = (i // 3) % rw, (i // 3) // rw
        return not any(l <= x < l + w and t <= y < t + h for l, t, w, h in ignored)

    bad = [i for i in range(len(rp)) if abs(rp[i] - ap[i]) > tolerance and kept(i)]
    if bad:
        first = bad[0] // 3
        print(f"{len(bad)} channel values differ by more than {tolerance}; first at ({first % rw}, {first // rw})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
