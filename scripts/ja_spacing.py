#!/usr/bin/env python3
"""Japanese texts put one half-width space between a Japanese word and a Latin word or
number ("Winamp のフォルダ", "7 ピクセル"), in the user's guide and the installer alike.
Quoted interface texts (「...」), inline code and link targets are the program's own
spelling and are left out.

    ja_spacing.py FILE...     prints each place that breaks the rule; exits 1 on any
"""
import re
import sys

JAPANESE = "[\u3041-\u3096\u30a1-\u30fa\u30fc\u4e00-\u9fff]"
LATIN = "[A-Za-z0-9]"
TOUCHING = re.compile("%s%s|%s%s" % (JAPANESE, LATIN, LATIN, JAPANESE))
LEFT_OUT = re.compile(r"「[^」]*」|`[^`]*`|\]\([^)]*\)|\$\\[rn]|\$\{[^}]*\}|\$\([^)]*\)")


def places(path):
    for number, line in enumerate(open(path, encoding="utf-8-sig"), 1):
        text = LEFT_OUT.sub(" ", line)
        for m in TOUCHING.finditer(text):
            yield "%s:%d: %s" % (path, number, text[max(0, m.start() - 12) : m.end() + 12].strip())


def main(paths):
    found = [place for path in paths for place in places(path)]
    for place in found:
        print("no space between Japanese and Latin: " + place)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
