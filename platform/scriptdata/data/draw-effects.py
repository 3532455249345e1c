#!/usr/bin/env python3
"""Draws the effect page's pictures beside this script: the effect list's icons and the
preview clips that zyn_vfx.xml names.

Each icon is a 32 x 32 icon file (one 32-bit picture with its transparency mask); each clip
is an uncompressed AVI of a few 48 x 40 frames in 256 colours, played by the effect page's
animation control. The pictures are small pixel art drawn from the shapes below: a page
with its layer, and the layer fading in, sliding in from the left or blinking. Run it after
changing a shape; the files it writes are what the product folder ships.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE, BLACK, GREY, LIGHT = (255, 255, 255), (0, 0, 0), (128, 128, 128), (192, 192, 192)
BLUE, SKY, YELLOW, ORANGE = (0, 64, 192), (128, 192, 255), (255, 224, 64), (255, 128, 0)


def canvas(width, height, colour=None):
    return [[colour] * width for _ in range(height)]


def box(px, x0, y0, x1, y1, fill, edge=None):
    """Fills the box from (x0, y0) to (x1, y1), both included, with an edge of its own."""
    for y in range(max(0, y0), min(len(px), y1 + 1)):
        for x in range(max(0, x0), min(len(px[0]), x1 + 1)):
            on_edge = x in (x0, x1) or y in (y0, y1)
            px[y][x] = edge if (edge and on_edge) else fill


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def page(px, x0, y0, x1, y1):
    """A page: white with a grey edge and a dark fold at its top-right corner."""
    box(px, x0, y0, x1, y1, WHITE, GREY)
    for i in range(4):
        px[y0 + i][x1 - 3 + i] = GREY
        for x in range(x1 - 3 + i + 1, x1 + 1):
            px[y0 + i][x] = None


def star(px, cx, cy, colour, edge):
    """A five-pointed burst of 11 pixels across."""
    rows = [
        ".....#.....",
        ".....#.....",
        "....###....",
        "###########",
        ".#########.",
        "..#######..",
        "..#######..",
        ".####.####.",
        ".###...###.",
        "##.......##",
    ]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == '#':
                inner = all(
                    0 <= y + dy < len(rows) and 0 <= x + dx < len(row) and rows[y + dy][x + dx] == '#'
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                px[cy - 5 + y][cx - 5 + x] = colour if inner else edge


# ---- Icons (32 x 32; None is transparent).


def icon_none():
    px = canvas(32, 32)
    page(px, 4, 2, 27, 29)
    box(px, 9, 9, 22, 20, SKY, BLUE)
    return px


def icon_fade():
    px = canvas(32, 32)
    page(px, 4, 2, 27, 29)
    # The layer coming up from white to blue, column by column.
    for x in range(8, 24):
        colour = mix(WHITE, BLUE, (x - 8) / 15)
        for y in range(9, 23):
            px[y][x] = colour
    for x in range(7, 25):
        px[8][x] = px[23][x] = BLUE
    for y in range(8, 24):
        px[y][7] = px[y][24] = BLUE
    return px


def icon_slide():
    px = canvas(32, 32)
    page(px, 4, 2, 27, 29)
    box(px, 14, 10, 24, 21, SKY, BLUE)
    # Speed lines behind it and an arrow along them.
    for y in (12, 15, 18):
        for x in range(6, 12):
            px[y][x] = GREY
    for x in range(7, 13):
        px[25][x] = ORANGE
    for i in range(1, 3):
        px[25 - i][12 - i] = px[25 + i][12 - i] = ORANGE
    return px


def icon_blink():
    px = canvas(32, 32)
    page(px, 4, 2, 27, 29)
    star(px, 15, 15, YELLOW, ORANGE)
    for x, y in ((7, 6), (24, 6), (7, 25), (24, 25), (15, 26), (15, 4)):
        px[y][x] = ORANGE
    return px


# ---- Clips (48 x 40 frames; the top-left pixel's colour is the see-through background).

CLIP_W, CLIP_H = 48, 40
BACK = (236, 233, 216)


def clip_frame():
    px = canvas(CLIP_W, CLIP_H, BACK)
    page(px, 6, 3, 41, 36)
    for y in range(3, 7):
        for x in range(38, 42):
            if px[y][x] is None:
                px[y][x] = BACK
    return px


def clip_fade(frames=8):
    out = []
    for f in range(frames):
        px = clip_frame()
        t = f / (frames - 1)
        box(px, 14, 11, 33, 28, mix(WHITE, SKY, t), mix(WHITE, BLUE, t))
        out.append(px)
    return out


def clip_slide(frames=8):
    out = []
    for f in range(frames):
        px = clip_frame()
        left = 7 - 19 + (14 - 7 + 19) * f // (frames - 1)
        box(px, max(7, left), 11, left + 19, 28, SKY, BLUE)
        # The page's edge stays over the part still outside.
        for y in range(3, 37):
            px[y][6] = GREY
        out.append(px)
    return out


def clip_blink(frames=6):
    out = []
    for f in range(frames):
        px = clip_frame()
        if f % 2 == 0:
            star(px, 23, 19, YELLOW, ORANGE)
        out.append(px)
    return out


# ---- Writers.


def write_ico(name, px):
    height, width = len(px), len(px[0])
    colour = bytearray()
    for row in reversed(px):
        for c in row:
            colour += bytes((c[2], c[1], c[0], 255)) if c else bytes((0, 0, 0, 0))
    stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(px):
        bits = bytearray(stride)
        for x, c in enumerate(row):
            if c is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', width, height, 0, 0, 1, 32, len(image), 22)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(directory + image)


def chunk(fourcc, data):
    return fourcc + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')


def riff_list(kind, body):
    return chunk(b'LIST', kind + body)


def write_avi(name, frames, ms_per_frame):
    height, width = len(frames[0]), len(frames[0][0])
    palette = []
    for frame in frames:
        for row in frame:
            for c in row:
                if c not in palette:
                    palette.append(c)
    assert len(palette) <= 256, name
    index = {c: i for i, c in enumerate(palette)}
    stride = (width + 3) // 4 * 4
    datas = []
    for frame in frames:
        data = bytearray()
        for row in reversed(frame):
            data += bytes(index[c] for c in row) + bytes(stride - width)
        datas.append(bytes(data))
    size = stride * height
    avih = struct.pack('<IIIIIIIIII4I', ms_per_frame * 1000, size * 1000 // ms_per_frame, 0, 0x10, len(frames), 0, 1,
                       size, width, height, 0, 0, 0, 0)
    strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'vids', b'DIB ', 0, 0, 0, 0, 1, 1000 // ms_per_frame, 0, len(frames),
                       size, 0xFFFFFFFF, 0, 0, 0, width, height)
    colours = b''.join(bytes((c[2], c[1], c[0], 0)) for c in palette) + bytes(4 * (256 - len(palette)))
    strf = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, size, 0, 0, 256, 0) + colours
    hdrl = riff_list(b'hdrl', chunk(b'avih', avih) + riff_list(b'strl', chunk(b'strh', strh) + chunk(b'strf', strf)))
    movi_body = b''
    idx = b''
    for data in datas:
        idx += struct.pack('<4sIII', b'00db', 0x10, 4 + len(movi_body), len(data))
        movi_body += chunk(b'00db', data)
    body = b'AVI ' + hdrl + riff_list(b'movi', movi_body) + chunk(b'idx1', idx)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def main():
    write_ico('zyn_vfx.ico', icon_none())
    write_ico('zyn_vfx_fade.ico', icon_fade())
    write_ico('zyn_vfx_slide.ico', icon_slide())
    write_ico('zyn_vfx_blink.ico', icon_blink())
    write_avi('zyn_vfx_fade.avi', clip_fade(), 125)
    write_avi('zyn_vfx_slide.avi', clip_slide(), 125)
    write_avi('zyn_vfx_blink.avi', clip_blink(), 250)


if __name__ == '__main__':
    main()
