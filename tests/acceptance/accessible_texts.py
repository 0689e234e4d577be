#!/usr/bin/python3
"""Prints every text of Reelpress's main window that the screen reader's
bus (AT-SPI) shows: the name and the description (a tool tip) of each
object, the menus' items among them, one "role<TAB>name<TAB>description"
line each, in tree order.

Usage: accessible_texts.py
Exits 1 when the window is not found.
"""

import sys
import time

import pyatspi

TITLE = "Reelpress 1.2"


def find_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(150):
        for app in desktop:
            if app is None or app.name != "reelpress":
                continue
            for child in app:
                if child is not None and child.getRoleName() == "frame" and child.name == TITLE:
                    return child
        time.sleep(0.2)
    return None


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
