#!/usr/bin/env python3
"""prefix_dpi.py PREFIX DPI WIDTHxHEIGHT: sets a stopped prefix's display scale and its virtual
desktop's size, as the control panel would: LogPixels (REG_DWORD) in HKCU\\Control Panel\\Desktop,
and in the two places older parts of Wine read it from (its font settings, the hardware profile);
the desktop "Default" in HKCU\\Software\\Wine\\Explorer\\Desktops. The registry files are edited in
place, before the prefix's wineserver loads them: a start and a restart of the server saved."""
import re
import sys


def set_values(path, values):
    """values: {key: [(name, data)]}; each key's section gets the lines, replacing same-named ones."""
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for key, entries in values.items():
        header = "[" + key.replace("\\", "\\\\") + "]"
        start = text.find("\n" + header)
        if start < 0:
            text = text.rstrip("\n") + "\n\n" + header + " 0\n"
            start = text.find("\n" + header)
        body_start = text.index("\n", start + 1) + 1
        end = text.find("\n[", body_start)
        end = len(text) if end < 0 else end + 1
        body = text[body_start:end]
        for name, data in entries:
            line = '"%s"=%s\n' % (name, data)
            pattern = re.compile(r'^"%s"=.*\n' % re.escape(name), re.MULTILINE)
            body, count = pattern.subn(line.replace("\\", "\\\\"), body)
            if not count:
                body = body.rstrip("\n") + "\n" + line + ("\n" if end < len(text) else "")
        text = text[:body_start] + body + text[end:]
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def main():
    prefix, dpi, desktop = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if not re.fullmatch(r"\d+x\d+", desktop) or not 48 <= dpi <= 480:
        sys.exit("usage: prefix_dpi.py PREFIX DPI WIDTHxHEIGHT")
    pixels = "dword:%08x" % dpi
    set_values(prefix + "/user.reg", {
        r"Control Panel\Desktop": [("LogPixels", pixels)],
        r"Software\Wine\Fonts": [("LogPixels", pixels)],
        r"Software\Wine\Explorer\Desktops": [("Default", '"%s"' % desktop)],
    })
    set_values(prefix + "/system.reg", {
        r"System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts": [("LogPixels", pixels)],
    })


if __name__ == "__main__":
    main()
