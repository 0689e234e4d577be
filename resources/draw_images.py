#!/usr/bin/env python3
"""Draw Reelpress's toolbar pictures and its window icon as XPM files.

Run from anywhere:  python3 resources/draw_images.py
It rewrites these files next to this script, and nothing else:

    load_video.xpm   15x15  one film reel, gold and olive      (load_video_xpm)
    load_folder.xpm  20x15  two overlapping reels, amber/orange (load_folder_xpm)
    convert.xpm      15x15  orange cog on toolbar grey          (convert_xpm)
    app_icon.xpm     15x15  orange cog on white                 (app_icon_xpm)

Only the standard library is used.  A reel is a disc worked out by
sampling each pixel on a fine sub-grid, with round holes stamped on a
ring around its hub; the cog is sampled the same way from its radii.
In both, the outline is every shape pixel that touches a pixel outside
the shape, and the inside is shaded as if lit from the upper left.
No colour is transparent: the pictures sit on the toolbar grey (or on
white for the window icon).
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

TOOLBAR_GREY = "#C6C3C6"
WHITE = "#FFFFFF"

SUB = 8  # sub-samples per pixel side when sampling a shape
KEYS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


class Picture:
    """A grid of colours that can be written as an XPM C array."""

    def __init__(self, width, height, background):
        self.width = width
        self.height = height
        self.pixels = [[background.upper()] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour.upper()

    def write_xpm(self, filename, array_name, comment):
        colours = []
        for row in self.pixels:
            for c in row:
                if c not in colours:
                    colours.append(c)
        if len(colours) > len(KEYS):
            raise ValueError("%s: too many colours" % filename)
        key = {c: KEYS[i] for i, c in enumerate(colours)}
        lines = ["/* XPM */",
                 "/* Reelpress: %s */" % comment,
                 "static const char* const %s[] = {" % array_name,
                 '"%d %d %d 1",' % (self.width, self.height, len(colours))]
        lines += ['"%s c %s",' % (key[c], c) for c in colours]
        rows = ['"%s"' % "".join(key[c] for c in row) for row in self.pixels]
        lines += [r + "," for r in rows[:-1]] + [rows[-1], "};"]
        with open(os.path.join(HERE, filename), "w", encoding="ascii") as f:
            f.write("\n".join(lines) + "\n")


def sample_mask(width, height, inside):
    """Pixels at least half covered by the shape inside(px, py).
    Pixel (x, y) spans [x, x+1) x [y, y+1)."""
    def covered(x, y):
        hits = sum(inside(x + (i + 0.5) / SUB, y + (j + 0.5) / SUB)
                   for j in range(SUB) for i in range(SUB))
        return hits * 2 >= SUB * SUB
    return [[covered(x, y) for x in range(width)] for y in range(height)]


def on_edge(m, x, y):
    """Pixel (x, y) is in mask m and touches, on one of its four sides,
    a pixel outside m or the picture border."""
    h, w = len(m), len(m[0])
    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
        if not (0 <= nx < w and 0 <= ny < h) or not m[ny][nx]:
            return True
    return False


def lit(x, y, cx, cy, radius, colours, light_at=-0.35, shade_at=0.35):
    """Body colour of pixel (x, y): lighter toward the upper left of the
    centre (cx, cy), darker toward the lower right."""
    t = ((x + 0.5 - cx) + (y + 0.5 - cy)) / (radius * math.sqrt(2))
    if t < light_at:
        return colours["light"]
    if t > shade_at:
        return colours["shade"]
    return colours["body"]


# --------------------------------------------------------------------------
# Film reel

GOLD_OLIVE = {            # load_video
    "outline": "#3E3C0A",
    "shade": "#A89628",
    "body": "#DDB532",
    "light": "#F6DC72",
    "rim": "#6E6818",     # hub boss of an even-sized reel
    "hole": "#1E1C04",
}

AMBER = {                 # back reel of load_folder
    "outline": "#5A3400",
    "shade": "#D08C00",
    "body": "#FFBA1E",
    "light": "#FFDE82",
    "rim": "#9A6000",     # hub boss
    "hole": "#2C1800",
}

ORANGE = {                # front reel of load_folder
    "outline": "#5E2000",
    "shade": "#D25A00",
    "body": "#FF8320",
    "light": "#FFB576",
    "rim": "#9C3C00",     # hub boss
    "hole": "#2C1000",
}


def draw_reel(pic, left, top, size, colours, hole_ring, hole_size, holes=5):
    """A film reel of diameter size (pixels) whose bounding square starts
    at (left, top).  hole_size 3 gives 3x3 holes centred on a pixel (for
    an odd size), hole_size 2 gives 2x2 holes centred on a pixel corner
    (for an even size); at this scale both read as round.  The hub is a
    dark axle in a darker ring for an odd size, a 2x2 boss otherwise."""
    cx, cy, r = left + size / 2, top + size / 2, size / 2
    disc = sample_mask(pic.width, pic.height,
                       lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r)

    for y in range(pic.height):
        for x in range(pic.width):
            if disc[y][x]:
                if on_edge(disc, x, y):
                    pic.put(x, y, colours["outline"])
                else:
                    pic.put(x, y, lit(x, y, cx, cy, r, colours))

    for k in range(holes):
        a = math.radians(-90 + k * 360 / holes)      # first hole at the top
        hx, hy = cx + hole_ring * math.cos(a), cy + hole_ring * math.sin(a)
        if hole_size == 3:
            px, py = math.floor(hx), math.floor(hy)
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    pic.put(px + dx, py + dy, colours["hole"])
        else:
            px, py = round(hx) - 1, round(hy) - 1
            for dy in (0, 1):
                for dx in (0, 1):
                    pic.put(px + dx, py + dy, colours["hole"])

    if size % 2:
        hx, hy = math.floor(cx), math.floor(cy)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            pic.put(hx + dx, hy + dy, colours["shade"])
        pic.put(hx, hy, colours["hole"])
    else:
        hx, hy = int(cx) - 1, int(cy) - 1
        for dy in (0, 1):
            for dx in (0, 1):
                pic.put(hx + dx, hy + dy, colours["rim"])


def load_video():
    pic = Picture(15, 15, TOOLBAR_GREY)
    draw_reel(pic, 0, 0, 15, GOLD_OLIVE, hole_ring=3.9, hole_size=3)
    pic.write_xpm("load_video.xpm", "load_video_xpm",
                  "open a video file (film reel)")


def load_folder():
    pic = Picture(20, 15, TOOLBAR_GREY)
    # the back reel at the upper left, the front reel over it at the lower right
    draw_reel(pic, 0, 0, 12, AMBER, hole_ring=3.3, hole_size=2)
    draw_reel(pic, 8, 3, 12, ORANGE, hole_ring=3.3, hole_size=2)
    pic.write_xpm("load_folder.xpm", "load_folder_xpm",
                  "open a folder of videos (two film reels)")


# --------------------------------------------------------------------------
# Cog wheel

COG = {
    "outline": "#6A2400",
    "shade": "#D85C00",
    "body": "#FF8A1E",
    "light": "#FFBE6E",
}


def cog_mask(size, teeth=8, tip=7.5, root=5.3, hole=1.9, tooth_width=3.0):
    """A cog filling a size x size square: a ring from the hole radius out
    to the root radius, and straight-sided teeth tooth_width pixels wide
    reaching out to the tip radius, the first one pointing right."""
    c = size / 2
    period = 2 * math.pi / teeth

    def inside(px, py):
        dx, dy = px - c, py - c
        r = math.hypot(dx, dy)
        if r < hole or r > tip:
            return False
        if r <= root:
            return True
        a = math.atan2(dy, dx) % period
        a = min(a, period - a)          # angle to the nearest tooth's axis
        return r * math.sin(a) <= tooth_width / 2

    return sample_mask(size, size, inside)


def draw_cog(pic):
    size = 15
    m = cog_mask(size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            if m[y][x]:
                if on_edge(m, x, y):
                    pic.put(x, y, COG["outline"])
                else:
                    pic.put(x, y, lit(x, y, c, c, c, COG, -0.3, 0.3))


def convert():
    pic = Picture(15, 15, TOOLBAR_GREY)
    draw_cog(pic)
    pic.write_xpm("convert.xpm", "convert_xpm", "shrink the videos (cog wheel)")


def app_icon():
    pic = Picture(15, 15, WHITE)
    draw_cog(pic)
    pic.write_xpm("app_icon.xpm", "app_icon_xpm", "window icon (cog wheel)")


if __name__ == "__main__":
    load_video()
    load_folder()
    convert()
    app_icon()
