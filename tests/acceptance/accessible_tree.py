#!/usr/bin/python3
"""Checks Reelpress's main window through the screen reader's bus (AT-SPI),
as Orca would meet it: every tool and setting of the tool bar and the log
has its name and role, each choice is labelled by its label, and every one
of them lies whole inside the window and the screen.

Usage: accessible_tree.py SCREEN_WIDTH SCREEN_HEIGHT
Prints the tool bar's items with their widths; exits 1 on any failure.
"""

import sys
import time

import pyatspi

TITLE = "Reelpress 1.2"
# (role, accessible name, name of its label or None), left to right.
EXPECTED = [
    ("push button", "Select file", None),
    ("push button", "Select extension", None),
    ("push button", "Convert selection", None),
    ("push button", "Stop", None),
    ("push button", "Pause", None),
    ("label", " Output ", None),
    ("combo box", "Output", " Output "),
    ("label", " Frame size ", None),
    ("combo box", "Frame size", " Frame size "),
    ("combo box", "Input files after conversion", None),
    ("label", " Quality ", None),
    ("slider", "Quality", " Quality "),
]
ROLES = {role for role, _, _ in EXPECTED}

failures = []


def fail(text):
    failures.append(text)


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def labels_of(obj):
    names = []
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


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


def walk(obj, role_names, found):
    """The objects under obj whose role is one of role_names, in tree order;
    the menus of the choices are not walked into."""
    for child in obj:
        if child is None:
            continue
        role = child.getRoleName()
        if role in role_names:
            found.append(child)
        if role not in ("combo box", "menu bar"):
            walk(child, role_names, found)
    return found


def main():
    screen = (0, 0, int(sys.argv[1]), int(sys.argv[2]))
    frame = find_frame()
    if frame is None:
        print("FAIL: no window \"%s\" on the screen reader's bus" % TITLE)
        return 1
    window = extents(frame)
    if not inside(window, screen):
        fail("the window %s lies outside the screen %s" % (window, screen))

    # Narrower than the whole bar, its items flow onto further rows, each a
    # tool bar of its own to the screen reader; rows not needed are empty.
    bars = walk(frame, {"tool bar"}, [])
    if not bars:
        print("FAIL: no tool bar")
        return 1
    items = []
    for bar in bars:
        items += walk(bar, ROLES, [])
    # The numbers under the slider are labels of the slider's own.
    items = [i for i in items if not (i.getRoleName() == "label" and
                                      i.parent.getRoleName() == "filler")]
    got = [(i.getRoleName(), i.name) for i in items]
    want = [(role, name) for role, name, _ in EXPECTED]
    if got != want:
        fail("the tool bar reads %s, not %s" % (got, want))

    layout = []
    for item, (role, name, label) in zip(items, EXPECTED):
        box = extents(item)
        layout.append("%s=%d" % (name.strip(), box[2]))
        if box[2] <= 0 or box[3] <= 0:
            fail("%s \"%s\" takes no room: %s" % (role, name, box))
        if not inside(box, window) or not inside(box, screen):
            fail("%s \"%s\" at %s is cut off by the window %s or the screen %s"
                 % (role, name, box, window, screen))
        if label is not None and labels_of(item) != [label]:
            fail("%s \"%s\" is labelled by %s, not \"%s\"" % (role, name, labels_of(item), label))
        if role == "push button" and name not in ("Stop", "Pause") and \
                not item.getState().contains(pyatspi.STATE_SENSITIVE):
            fail("the tool \"%s\" is disabled" % name)

    logs = [t for t in walk(frame, {"text"}, []) if t.name == "Message log"]
    if len(logs) != 1:
        fail("no text named \"Message log\"")

    print("window %dx%d+%d+%d; %s" % (window[2], window[3], window[0], window[1],
                                      " ".join(layout)))
    for text in failures:
        print("FAIL: " + text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
