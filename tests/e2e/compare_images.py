#!/usr/bin/env python3
"""compare_images.py REFERENCE ACTUAL [TOLERANCE]: same size and every channel within TOLERANCE (1)."""
import subprocess
import sys


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    w, h = map(int, size.stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return w, h, raw


def main():
    ref, act = sys.argv[1], sys.argv[2]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rw, rh, rp = pixels(ref)
    aw, ah, ap = pixels(act)
    if (rw, rh) != (aw, ah):
        print(f"size differs: reference {rw}x{rh}, actual {aw}x{ah}")
        return 1
    bad = [i for i in range(len(rp)) if abs(rp[i] - ap[i]) > tolerance]
    if bad:
        first = bad[0] // 3
        print(f"{len(bad)} channel values differ by more than {tolerance}; first at ({first % rw}, {first // rw})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
