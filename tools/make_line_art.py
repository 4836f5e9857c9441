#!/usr/bin/env python3
"""Writes the colouring book's stand-in line art under assets/pictures/.

The flood fill works on exact pixels, so these stand-ins are real opaque PNG files rather than
catalogue squares: white areas closed by black outlines 5 px wide (with a one-pixel grey fringe,
as drawn line art has), thinner 2-3 px details that a fill may jump, and one picture each of the
twelve winter scenes. Every picture is drawn so it can be told upside down from upright (a sun or
a star in the upper left, the ground at the bottom).

- "phase3_back_ground_picbg01 (2).png": the page, 640 x 380, white with a thin grey edge.
- "big-pic01.png" .. "big-pic12.png": the line art, 640 x 380, laid over the page.
- "pahse_3_pic01.png" .. "pahse_3_pic09.png", "pahse_3_pic010.png" .. "pahse_3_pic012.png": the
  picker's thumbnails, the same pictures at 280 x 166 in a coloured frame.

The page reaches x 804 and y 674 of the book from the flood-fill layer's place (170, 301).
Pure Python (zlib only). Run from anywhere: python3 tools/make_line_art.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "pictures")
W, H = 640, 380
THUMB_W, THUMB_H = 280, 166
OUTLINE, DETAIL = 5, 2.5


class Canvas:
    """Greyscale canvas, y up (row 0 is the bottom), 255 white."""

    def __init__(self, w, h, scale=1.0):
        self.w, self.h, self.k = w, h, scale
        self.px = bytearray([255]) * (w * h)

    def ink(self, x, y, value):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = y * self.w + x
            if value < self.px[i]:
                self.px[i] = value

    # Coverage from the distance to the stroke's middle: black inside, one grey pixel of fringe.
    def _shade(self, x, y, dist, width):
        edge = width / 2
        if dist <= edge - 0.5:
            self.ink(x, y, 0)
        elif dist < edge + 0.5:
            self.ink(x, y, int(255 * (dist - (edge - 0.5))))

    def segment(self, x0, y0, x1, y1, width=OUTLINE):
        k = self.k
        x0, y0, x1, y1, width = x0 * k, y0 * k, x1 * k, y1 * k, max(width * k, 1.6)
        pad = width / 2 + 1
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        for y in range(int(min(y0, y1) - pad), int(max(y0, y1) + pad) + 1):
            for x in range(int(min(x0, x1) - pad), int(max(x0, x1) + pad) + 1):
                t = max(0.0, min(1.0, ((x + 0.5 - x0) * dx + (y + 0.5 - y0) * dy) / length2))
                d = math.hypot(x + 0.5 - (x0 + t * dx), y + 0.5 - (y0 + t * dy))
                self._shade(x, y, d, width)

    def polyline(self, points, width=OUTLINE, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for a, b in zip(pts, pts[1:]):
            self.segment(a[0], a[1], b[0], b[1], width)

    def circle(self, cx, cy, r, width=OUTLINE):
        k = self.k
        cx, cy, r, width = cx * k, cy * k, r * k, max(width * k, 1.6)
        pad = r + width / 2 + 1
        for y in range(int(cy - pad), int(cy + pad) + 1):
            for x in range(int(cx - pad), int(cx + pad) + 1):
                d = abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r)
                self._shade(x, y, d, width)

    def rect(self, x, y, w, h, width=OUTLINE):
        self.polyline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], width, closed=True)

    def star(self, cx, cy, r, width=OUTLINE):
        pts = []
        for i in range(10):
            a = math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polyline(pts, width, closed=True)


def sun(c, x=70, y=310):
    c.circle(x, y, 32)
    for i in range(8):
        a = i * math.pi / 4
        c.segment(x + 42 * math.cos(a), y + 42 * math.sin(a), x + 58 * math.cos(a),
                  y + 58 * math.sin(a), DETAIL)


def ground(c):
    c.segment(10, 40, 630, 40)


def house(c):
    sun(c)
    ground(c)
    c.rect(220, 40, 220, 170)
    c.polyline([(200, 210), (330, 320), (460, 210)], closed=True)
    c.rect(300, 40, 60, 100)
    c.rect(240, 130, 45, 45, DETAIL)
    c.rect(375, 130, 45, 45, DETAIL)


def snowman(c):
    c.star(80, 310, 40)
    ground(c)
    c.circle(320, 115, 75)
    c.circle(320, 240, 52)
    c.segment(290, 292, 350, 292)
    c.rect(295, 292, 50, 50)
    c.segment(255, 200, 180, 250, DETAIL)
    c.segment(385, 200, 460, 250, DETAIL)
    c.circle(305, 250, 5, DETAIL)
    c.circle(335, 250, 5, DETAIL)


def tree(c):
    c.star(320, 330, 30)
    ground(c)
    c.polyline([(200, 80), (320, 300), (440, 80)], closed=True)
    c.polyline([(240, 160), (400, 160)], DETAIL)
    c.rect(295, 40, 50, 40)
    c.circle(560, 300, 45)


def fish(c):
    sun(c)
    c.polyline([(130, 200), (220, 290), (400, 290), (480, 200), (400, 110), (220, 110)], closed=True)
    c.polyline([(480, 200), (580, 280), (580, 120)], closed=True)
    c.circle(230, 220, 14, DETAIL)
    c.segment(320, 120, 320, 280, DETAIL)
    c.segment(10, 40, 630, 40, DETAIL)


def car(c):
    sun(c)
    ground(c)
    c.polyline([(120, 90), (520, 90), (520, 170), (430, 170), (380, 250), (220, 250), (180, 170),
                (120, 170)], closed=True)
    c.circle(210, 80, 38)
    c.circle(430, 80, 38)
    c.segment(300, 170, 300, 250, DETAIL)


def flower(c):
    sun(c)
    ground(c)
    for i in range(6):
        a = i * math.pi / 3
        c.circle(360 + 62 * math.cos(a), 250 + 62 * math.sin(a), 40)
    c.circle(360, 250, 30)
    c.segment(360, 150, 360, 40)
    c.polyline([(360, 100), (440, 140), (400, 80)], DETAIL, closed=True)


def gift(c):
    c.star(80, 310, 40)
    ground(c)
    c.rect(200, 40, 240, 190)
    c.rect(185, 230, 270, 45)
    c.segment(320, 40, 320, 275)
    c.circle(285, 305, 28, DETAIL)
    c.circle(355, 305, 28, DETAIL)


def heart(c):
    sun(c)
    pts = []
    for i in range(60):
        t = 2 * math.pi * i / 60
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((340 + 9 * x, 190 + 9 * y))
    c.polyline(pts, closed=True)
    c.segment(10, 40, 630, 40, DETAIL)


def boat(c):
    sun(c)
    c.polyline([(150, 130), (490, 130), (430, 60), (210, 60)], closed=True)
    c.segment(320, 130, 320, 330)
    c.polyline([(330, 320), (460, 150), (330, 150)], closed=True)
    for x in range(20, 640, 80):
        c.polyline([(x, 40), (x + 20, 52), (x + 40, 40), (x + 60, 52)], DETAIL)


def cat(c):
    c.star(80, 310, 40)
    ground(c)
    c.circle(330, 190, 110)
    c.polyline([(250, 265), (260, 345), (310, 298)], closed=True)
    c.polyline([(410, 265), (400, 345), (350, 298)], closed=True)
    c.circle(290, 210, 16, DETAIL)
    c.circle(370, 210, 16, DETAIL)
    c.polyline([(300, 150), (330, 130), (360, 150)], DETAIL)


def ball(c):
    sun(c)
    ground(c)
    c.circle(330, 170, 120)
    c.segment(210, 170, 450, 170)
    c.circle(330, 170, 40, DETAIL)
    c.rect(500, 40, 80, 80)


def sledge(c):
    c.star(80, 310, 40)
    c.segment(10, 60, 630, 160)
    c.polyline([(200, 140), (470, 185), (480, 245), (210, 200)], closed=True)
    c.polyline([(180, 110), (500, 160), (530, 190)], DETAIL)
    c.circle(340, 290, 40)


PICTURES = [house, snowman, tree, fish, car, flower, gift, heart, boat, cat, ball, sledge]


def png(path, w, h, rows_top_first):
    """An RGB PNG, rows given top first."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows_top_first)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def grey_rows(c):
    rows = []
    for y in reversed(range(c.h)):
        line = bytearray()
        for v in c.px[y * c.w:(y + 1) * c.w]:
            line += bytes((v, v, v))
        rows.append(line)
    return rows


def thumbnail_rows(c, frame):
    rows = grey_rows(c)
    for y, line in enumerate(rows):
        for x in range(c.w):
            if x < 4 or y < 4 or x >= c.w - 4 or y >= c.h - 4:
                line[3 * x:3 * x + 3] = bytes(frame)
    return rows


FRAMES = [(230, 57, 70), (244, 162, 97), (42, 157, 143), (38, 70, 83), (131, 56, 236),
          (255, 0, 110), (58, 134, 255), (251, 86, 7), (6, 214, 160), (17, 138, 178),
          (239, 71, 111), (7, 59, 76)]


def main():
    os.makedirs(OUT, exist_ok=True)
    page = Canvas(W, H)
    for x in range(W):
        for y in (0, 1, H - 2, H - 1):
            page.ink(x, y, 200)
    for y in range(H):
        for x in (0, 1, W - 2, W - 1):
            page.ink(x, y, 200)
    png(os.path.join(OUT, "phase3_back_ground_picbg01 (2).png"), W, H, grey_rows(page))
    for n, draw in enumerate(PICTURES, start=1):
        art = Canvas(W, H)
        draw(art)
        png(os.path.join(OUT, "big-pic%02d.png" % n), W, H, grey_rows(art))
        thumb = Canvas(THUMB_W, THUMB_H, THUMB_W / W)
        draw(thumb)
        png(os.path.join(OUT, "pahse_3_pic0%d.png" % n), THUMB_W, THUMB_H,
            thumbnail_rows(thumb, FRAMES[n - 1]))


if __name__ == "__main__":
    main()
