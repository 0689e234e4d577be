#!/usr/bin/python3
"""Prints every text of Reelpress's main window that the screen reader's
bus (AT-SPI) shows: the name and the description (a tool tip) of each
object, the menus' items among them, one "role<TAB>name<TAB>description"
line each, in tree order.

Usage: accessible_texts.py
Exits 1 when the window is not found.
"""

import sys

# The window is found as the tool bar's check finds it.
from accessible_tree import TITLE, find_frame


def walk(obj, depth=0):
    if depth > 30:
        return
    for child in obj:
        if child is None:
            continue
        name = child.name or ""
        description = child.description or ""
        if name or description:
            print("%s\t%s\t%s" % (child.getRoleName(), name.replace("\n", "\\n"),
                                  description.replace("\n", "\\n")))
        walk(child, depth + 1)


def main():
    frame = find_frame()
    if frame is None:
        print("no window \"%s\" on the screen reader's bus" % TITLE, file=sys.stderr)
        return 1
    walk(frame)
    return 0


if __name__ == "__main__":
    sys.exit(main())
