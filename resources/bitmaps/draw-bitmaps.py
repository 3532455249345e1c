#!/usr/bin/env python3
"""Draws the library's bitmaps and icons as XPM files beside this script.

The pictures are small pixel art kept as text: each glyph below is drawn with one letter a
colour, and this script composes them into what the resource file names (the image-map
editor's button faces in their four states, the list toggle's icons, the cell-count
dialog's mode icons, the bean tree's and the sample tree's image strips, the list dialog's
list styles). Run it after
changing a glyph; the XPM files it writes are what the resource file reads.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

COLOURS = {
    'k': (0, 0, 0), 'w': (255, 255, 255), 'g': (128, 128, 128), 'l': (192, 192, 192),
    'd': (64, 64, 64), 'r': (192, 0, 0), 'R': (255, 64, 64), 'b': (0, 0, 192),
    'B': (128, 192, 255), 'y': (255, 224, 64), 'Y': (192, 144, 0), 'o': (255, 128, 0),
    'n': (0, 128, 0), 'N': (128, 224, 128), 'p': (128, 0, 128), 'P': (208, 144, 255),
    'c': (0, 160, 192), 't': (128, 64, 0), 's': (255, 232, 176), 'm': (0, 96, 160),
}
FACE = (192, 192, 192)
NONE = None

# ---- Glyphs of the image-map editor's tools (at most 10 x 10).
TOOLS = {
    'select': [
        "k.......",
        "kk......",
        "kwk.....",
        "kwwk....",
        "kwwwk...",
        "kwwwwk..",
        "kwwwwwk.",
        "kwwkkkkk",
        "kwk.....",
        "kk......",
    ],
    'rect': [
        "kkkkkkkkkk",
        "kBBBBBBBBk",
        "kBBBBBBBBk",
        "kBBBBBBBBk",
        "kBBBBBBBBk",
        "kBBBBBBBBk",
        "kBBBBBBBBk",
        "kkkkkkkkkk",
    ],
    'circle': [
        "..kkkkk..",
        ".kBBBBBk.",
        "kBBBBBBBk",
        "kBBBBBBBk",
        "kBBBBBBBk",
        "kBBBBBBBk",
        "kBBBBBBBk",
        ".kBBBBBk.",
        "..kkkkk..",
    ],
    'poly': [
        "...kk.....",
        "..kBBk....",
        ".kBBBBkk..",
        "kBBBBBBBkk",
        "kBBBBBBBBk",
        ".kBBBBBBk.",
        "..kBBBBBk.",
        "..kBBkkkk.",
        "..kkk.....",
    ],
    'copy': [
        "kkkkkk....",
        "kwwwwkk...",
        "kwkkwwk...",
        "kwwwkkkkkk",
        "kwkkkwwwwk",
        "kwwwkwkkwk",
        "kkkkkwwwwk",
        "....kwkkwk",
        "....kwwwwk",
        "....kkkkkk",
    ],
    'delete': [
        "rr.....rr",
        "rrr...rrr",
        ".rrr.rrr.",
        "..rrrrr..",
        "...rrr...",
        "..rrrrr..",
        ".rrr.rrr.",
        "rrr...rrr",
        "rr.....rr",
    ],
    'properties': [
        "kkkkkkkkk",
        "kbbbbbbbk",
        "kkkkkkkkk",
        "kwwwwwwwk",
        "kwkkwkkwk",
        "kwwwwwwwk",
        "kwkkkkwwk",
        "kwwwwwwwk",
        "kwkkwkkwk",
        "kkkkkkkkk",
    ],
}

# The resource ids of each tool's four faces (normal, pushed, focused, disabled).
TOOL_IDS = {'circle': 1733, 'properties': 1737, 'copy': 1741, 'delete': 1745,
            'poly': 1749, 'rect': 1753, 'select': 1757}

# ---- 16 x 16 glyphs of the tree image strips ('.' is the strip's mask colour).
SMALL = {
    'folder': [
        "................",
        "................",
        "..tttt..........",
        ".tyyyyt.........",
        ".tttttttttttttt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tyyyyyyyyyyyyt.",
        ".tttttttttttttt.",
        "................",
        "................",
        "................",
    ],
    'folder-open': [
        "................",
        "................",
        "..tttt..........",
        ".tyyyyt.........",
        ".tyyyyttttttt...",
        ".tyyyyyyyyyyt...",
        ".tyytttttttttttt",
        ".tyty.yyyyyyyyt.",
        ".ttyyyyyyyyyyt..",
        ".ttyyyyyyyyyyt..",
        ".tyyyyyyyyyyt...",
        ".tyyyyyyyyyyt...",
        ".ttttttttttt....",
        "................",
        "................",
        "................",
    ],
    'box': [
        "................",
        "................",
        "................",
        "......kkkk......",
        "....kkBBBBkk....",
        "..kkBBBBBBBBkk..",
        "..kmkkBBBBkkBk..",
        "..kmmmkkkkBBBk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kkmmmkBBBkk...",
        "....kkmkBkk.....",
        "......kkk.......",
        "................",
        "................",
    ],
    'box-open': [
        "................",
        "..kk........kk..",
        "..kBkk....kkBk..",
        "...kBBk..kBBk...",
        "....kBBkkBBk....",
        "..kkkkkkkkkkkk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kmmmmkBBBBBk..",
        "..kkmmmkBBBkk...",
        "....kkmkBkk.....",
        "......kkk.......",
        "................",
        "................",
    ],
    'diamond': [
        "................",
        "................",
        ".......kk.......",
        "......kPPk......",
        ".....kPPPPk.....",
        "....kPPwPPPk....",
        "...kPPwPPPPpk...",
        "..kPPPPPPPpppk..",
        "..kpPPPPPPpppk..",
        "...kpppPPpppk...",
        "....kppppppk....",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        "................",
        "................",
    ],
    'cylinder': [
        "................",
        "................",
        "....kkkkkkkk....",
        "..kkNNNNNNNNkk..",
        "..knkkkkkkkknk..",
        "..knnnnnnnnnnk..",
        "..kNnnnnnnnnnk..",
        "..kknnnnnnnnkk..",
        "..knkkkkkkkknk..",
        "..kNnnnnnnnnnk..",
        "..kNnnnnnnnnnk..",
        "..kknnnnnnnnkk..",
        "....kkkkkkkk....",
        "................",
        "................",
        "................",
    ],
    'page': [
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkkkk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
        "................",
    ],
    'key': [
        "................",
        "................",
        "................",
        "...kkkk.........",
        "..kyyyyk........",
        ".kyykkyyk.......",
        ".kykk.kykkkkkkk.",
        ".kykk.kyyyyyyyyk",
        ".kyykkyykkykkyk.",
        "..kyyyyk..k..k..",
        "...kkkk.........",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    'picture': [
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kBBBBBBBBBBBBk.",
        ".kBBBBBBBByyBBk.",
        ".kBBBBBBBByyBBk.",
        ".kBBBBnBBBBBBBk.",
        ".kBBBnNnBBBBBBk.",
        ".kBBnNNNnBBnBBk.",
        ".kBnNNNNNnnNnBk.",
        ".knNNNNNNNNNNnk.",
        ".knnnnnnnnnnnnk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    ],
    'brush': [
        "................",
        "...........kk...",
        "..........kggk..",
        ".........kgggk..",
        "........kgggk...",
        ".......kgggk....",
        "......kgggk.....",
        ".....kttttk.....",
        "....kttttk......",
        "...krrtk........",
        "..krrrrk........",
        ".krrRrrk........",
        ".krRrrk.........",
        "kRrrkk..........",
        "kkkk............",
        "................",
    ],
    'note': [
        "................",
        "........kk......",
        "........kbkk....",
        "........kbbbkk..",
        "........kb..bbk.",
        "........kb....k.",
        "........kb......",
        "........kb......",
        "........kb......",
        "....kkkkkb......",
        "...kbbbbbb......",
        "..kbbbbbbbk.....",
        "..kbbbbbbbk.....",
        "...kbbbbbk......",
        "....kkkkk.......",
        "................",
    ],
    'css': [
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkkkk..",
        "...kwbbwwwbbwk..",
        "...kwbwwwwwbwk..",
        "...kwbwwwwwbwk..",
        "...kbwwwwwwwbk..",
        "...kwbwwwwwbwk..",
        "...kwbwwwwwbwk..",
        "...kwbbwwwbbwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
        "................",
    ],
    'cup': [
        "................",
        "......r..r......",
        ".....r..r.......",
        "......r..r......",
        ".....r..r.......",
        "................",
        "..kkkkkkkkkk....",
        "..kwwwwwwwwkkk..",
        "..kwwwwwwwwk.k..",
        "..kwwbbbbwwk.k..",
        "..kwwwwwwwwkkk..",
        "...kwwwwwwk.....",
        "....kkkkkk......",
        ".kkkkkkkkkkkk...",
        "................",
        "................",
    ],
    'script': [
        "................",
        "...kkkkkkkk.....",
        "...kwwwwwwkk....",
        "...kwwwwwwkwk...",
        "...kwwwwwwkkkk..",
        "...kwrrrwwwwwk..",
        "...kwwwrrrrwwk..",
        "...kwwwwwwwwwk..",
        "...kwbbbbwwwwk..",
        "...kwwwbbbbbwk..",
        "...kwwwwwwwwwk..",
        "...kwnnnnnwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
        "................",
    ],
    'layout': [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".kbbbbbbbbbbbbk.",
        ".kbbbbbbbbbbbbk.",
        ".kkkkkkkkkkkkkk.",
        ".kNNNkwwwwwwwwk.",
        ".kNNNkwkkkkkkwk.",
        ".kNNNkwwwwwwwwk.",
        ".kNNNkwkkkkkwwk.",
        ".kNNNkwwwwwwwwk.",
        ".kNNNkwkkkkkkwk.",
        ".kNNNkwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
        "................",
    ],
    'blocks': [
        "................",
        "................",
        "................",
        "..kkkkk.........",
        "..krrrk.........",
        "..krrrk.kkkkk...",
        "..krrrk.kbbbk...",
        "..kkkkk.kbbbk...",
        ".....kkkkkkbk...",
        ".....kyyyk.k....",
        ".....kyyyk......",
        ".....kyyyk......",
        ".....kkkkk......",
        "................",
        "................",
        "................",
    ],
    'star': [
        "................",
        ".......kk.......",
        ".......kk.......",
        "......kyyk......",
        "......kyyk......",
        "kkkkkkyyyykkkkkk",
        ".kyyyyyyyyyyyyk.",
        "..kyyyyyyyyyyk..",
        "...kyyyyyyyyk...",
        "....kyyyyyyk....",
        "....kyyyyyyk....",
        "...kyyykkyyyk...",
        "...kyykk.kkyyk..",
        "..kykk.....kyk..",
        "..kk........kk..",
        "................",
    ],
    'smile': [
        "................",
        ".....kkkkkk.....",
        "...kkyyyyyykk...",
        "..kyyyyyyyyyyk..",
        ".kyyyyyyyyyyyyk.",
        ".kyyykyyyykyyyk.",
        "kyyyykyyyykyyyyk",
        "kyyyyyyyyyyyyyyk",
        "kyyyyyyyyyyyyyyk",
        "kyykyyyyyyyykyyk",
        ".kyykyyyyyykyyk.",
        ".kyyykkkkkkyyyk.",
        "..kyyyyyyyyyyk..",
        "...kkyyyyyykk...",
        ".....kkkkkk.....",
        "................",
    ],
    'palette': [
        "................",
        ".....kkkkkk.....",
        "...kksssssskk...",
        "..ksrrssssbbsk..",
        ".ksrrrssssbbbsk.",
        ".kssrsssssssssk.",
        "kssssssssnnnsssk",
        "ksyyysssssnnsssk",
        "ksyyyssskkkssssk",
        "kssyssskk.kssssk",
        ".kssssk....ksk..",
        ".kssssk.........",
        "..ksssskkk......",
        "...kksssssk.....",
        ".....kkkkk......",
        "................",
    ],
}

# ---- The faces of the image-map editor's tool buttons.


def tool_face(glyph, state):
    """One 16 x 15 button face: raised (normal, focused), sunken (pushed) or etched (disabled)."""
    w, h = 16, 15
    px = [[FACE] * w for _ in range(h)]

    def frame(x0, y0, x1, y1, tl, br):
        for x in range(x0, x1 + 1):
            px[y0][x] = tl
            px[y1][x] = br
        for y in range(y0, y1 + 1):
            px[y][x0] = tl
            px[y][x1] = br
        px[y1][x0] = br
        px[y0][x1] = br

    if state == 'pushed':
        frame(0, 0, w - 1, h - 1, COLOURS['d'], COLOURS['w'])
        frame(1, 1, w - 2, h - 2, COLOURS['g'], FACE)
    else:
        frame(0, 0, w - 1, h - 1, COLOURS['w'], COLOURS['d'])
        frame(1, 1, w - 2, h - 2, FACE, COLOURS['g'])
    gw, gh = max(len(r) for r in glyph), len(glyph)
    ox, oy = (w - gw) // 2, (h - gh) // 2
    if state == 'pushed':
        ox, oy = ox + 1, oy + 1
    dark = []
    for y, row in enumerate(glyph):
        for x, ch in enumerate(row):
            if ch == '.':
                continue
            c = COLOURS[ch]
            if state == 'disabled':
                # Etched: the glyph's dark lines in grey over a white copy one pixel down-right.
                if sum(c) < 3 * 160:
                    dark.append((ox + x, oy + y))
                continue
            px[oy + y][ox + x] = c
    for x, y in dark:
        if px[y + 1][x + 1] == FACE:
            px[y + 1][x + 1] = COLOURS['w']
    for x, y in dark:
        px[y][x] = COLOURS['g']
    if state == 'focused':
        # The dotted focus frame just inside the edges, where the glyph leaves room.
        for x in range(3, w - 3):
            for y in (2, h - 3):
                if (x + y) % 2 == 0 and px[y][x] == FACE:
                    px[y][x] = COLOURS['k']
        for y in range(2, h - 2):
            for x in (2, w - 3):
                if (x + y) % 2 == 0 and px[y][x] == FACE:
                    px[y][x] = COLOURS['k']
    return px


# ---- Icons.


def parse(rows, background=NONE):
    return [[background if ch == '.' else COLOURS[ch] for ch in row] for row in rows]


LIST_SHOWN = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwbbbbbbbbbbwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwkkkkkkkkkwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kwkkkkkkkwwwwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    ".......kk.......",
    "......kkkk......",
    ".....kkkkkk.....",
    "....kkkkkkkk....",
]
LIST_HIDDEN = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwbbbbbbbbbbwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    "................",
    "................",
    "....kkkkkkkk....",
    ".....kkkkkk.....",
    "......kkkk......",
    ".......kk.......",
    "................",
    "................",
    "................",
    "................",
]


def cells_icon(rows_mode):
    """A 32 x 32 table of four by four cells with one row (or one column) chosen, and an
    arrow along it."""
    px = [[NONE] * 32 for _ in range(32)]
    cw, ch, chosen = 5, 4, 1
    x0, y0 = (3, 3) if rows_mode else (1, 5)
    right, bottom = x0 + 4 * (cw + 1), y0 + 4 * (ch + 1)
    for y in range(y0, bottom + 1):
        for x in range(x0, right + 1):
            edge = (x - x0) % (cw + 1) == 0 or (y - y0) % (ch + 1) == 0
            inside = ((y - y0) // (ch + 1) if rows_mode else (x - x0) // (cw + 1)) == chosen
            px[y][x] = COLOURS['k'] if edge else COLOURS['B'] if inside else COLOURS['w']
    blue = COLOURS['b']
    if rows_mode:
        ay = bottom + 3
        for x in range(x0 + 1, right):
            px[ay][x] = blue
        for i in range(1, 3):
            for x in (x0 + 1 + i, right - 1 - i):
                px[ay - i][x] = px[ay + i][x] = blue
    else:
        ax = right + 3
        for y in range(y0 + 1, bottom):
            px[y][ax] = blue
        for i in range(1, 3):
            for y in (y0 + 1 + i, bottom - 1 - i):
                px[y][ax - i] = px[y][ax + i] = blue
    return px


# ---- Strips.


def overlay(base, small, dx, dy):
    out = [row[:] for row in base]
    for y, row in enumerate(small):
        for x, ch in enumerate(row):
            if ch != '.' and 0 <= y + dy < 16 and 0 <= x + dx < 16:
                out[y + dy] = out[y + dy][:x + dx] + ch + out[y + dy][x + dx + 1:]
    return out


def shrink_mark(name):
    """A 7 x 7 mark for the corner of a folder: the middle of a glyph, every other pixel."""
    g = SMALL[name]
    return [''.join(g[y][x] for x in range(1, 15, 2)) for y in range(1, 15, 2)]


def strip(names, mask):
    cells = [parse(SMALL[n] if isinstance(n, str) else n, mask) for n in names]
    return [sum((c[y] for c in cells), []) for y in range(16)]


def bean_strip():
    folder, opened = SMALL['folder'], SMALL['folder-open']
    return [
        'box',                                        # 0 a property, closed
        'box-open',                                   # 1 a property, open
        overlay(folder, shrink_mark('box'), 8, 8),    # 2 the properties
        overlay(opened, shrink_mark('box'), 8, 8),    # 3 the properties, open
        overlay(folder, shrink_mark('diamond'), 8, 8),  # 4 the methods
        'diamond',                                    # 5 a method
        'page',                                       # 6 a value
        'key',                                        # 7 a key
        overlay(folder, shrink_mark('cylinder'), 8, 8),  # 8 the data
        'cylinder',                                   # 9 a datum
    ]


SAMPLE_IMAGES = [
    'picture',   # 0 the pictures
    'brush',     # 1 the web-graphics tool's materials
    'note',      # 2 the sounds
    'css',       # 3 the style sheets
    'cup',       # 4 the applets
    'script',    # 5 the scripts
    'folder',    # 6 a folder
    'star',      # 7 the gallery
    'page',      # 8 a page
    'layout',    # 9 the layouts
    'blocks',    # 10 the parts
    'key',       # 11
    'box',       # 12
    'diamond',   # 13
    'cylinder',  # 14
    'smile',     # 15 the clip art
    'palette',   # 16 the themes
    'palette',   # 17 a theme genre
]


def sample_strip():
    normal = list(SAMPLE_IMAGES)
    normal[17] = overlay(SMALL['folder'], shrink_mark('palette'), 8, 8)
    # Chosen: a folder opens, any other picture stays as it is.
    chosen = ['folder-open' if n == 'folder' else n for n in normal]
    chosen[17] = overlay(SMALL['folder-open'], shrink_mark('palette'), 8, 8)
    return normal + chosen


# ---- The list dialog's ten list styles, 32 x 32 each (white is transparent): three rows
# of a list, each its marker and a line of text.

TINY = {  # 3 x 5 letters for the markers
    '1': [".k.", "kk.", ".k.", ".k.", "kkk"],
    '2': ["kk.", "..k", ".k.", "k..", "kkk"],
    '3': ["kk.", "..k", ".k.", "..k", "kk."],
    'A': [".k.", "k.k", "kkk", "k.k", "k.k"],
    'B': ["kk.", "k.k", "kk.", "k.k", "kk."],
    'C': [".kk", "k..", "k..", "k..", ".kk"],
    'a': ["...", "kk.", ".kk", "k.k", "kkk"],
    'b': ["k..", "k..", "kk.", "k.k", "kk."],
    'c': ["...", ".kk", "k..", "k..", ".kk"],
    'I': ["k", "k", "k", "k", "k"],
    'i': ["k", ".", "k", "k", "k"],
}


def list_style(style):
    px = [[(255, 255, 255)] * 32 for _ in range(32)]

    def put(x, y, c):
        px[y][x] = COLOURS[c]

    def text(x, y, letters):
        for letter in letters:
            g = TINY[letter]
            for dy, row in enumerate(g):
                for dx, ch in enumerate(row):
                    if ch != '.':
                        put(x + dx, y + dy, ch)
            x += len(g[0]) + 1
        return x

    numbers = {
        'decimal': ['1', '2', '3'], 'upper-alpha': ['A', 'B', 'C'], 'lower-alpha': ['a', 'b', 'c'],
        'upper-roman': ['I', 'II', 'III'], 'lower-roman': ['i', 'ii', 'iii'],
    }
    for row in range(3):
        top = 4 + row * 9
        left = 11
        if style == 'definition':
            # A term, then its description indented below it: two rows of each.
            if row == 1:
                continue
            for x in range(2, 22):
                put(x, top + 1, 'k')
                put(x, top + 2, 'k')
            for x in range(8, 30):
                put(x, top + 5, 'g')
            continue
        if style in ('disc', 'circle', 'square'):
            for y in range(5):
                for x in range(5):
                    corner = (x in (0, 4)) and (y in (0, 4))
                    edge = x in (0, 4) or y in (0, 4)
                    if style == 'disc' and not corner:
                        put(3 + x, top + y, 'k')
                    elif style == 'circle' and edge and not corner:
                        put(3 + x, top + y, 'k')
                    elif style == 'square':
                        put(3 + x, top + y, 'b')
        elif style != 'none':
            end = text(2, top, list(numbers[style][row]))
            put(end, top + 4, 'k')  # the full stop after the number
            left = max(left, end + 3)
        else:
            left = 3
        for x in range(left, 30):
            put(x, top + 2, 'g')
            put(x, top + 3, 'g')
    return px


LIST_STYLES = ['disc', 'circle', 'square', 'none', 'decimal', 'upper-alpha', 'lower-alpha',
               'upper-roman', 'lower-roman', 'definition']


# ---- XPM.

KEYS = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:>,<'[]{}!~^/()_|?`"


def write_xpm(name, px):
    h, w = len(px), len(px[0])
    colours = []
    for row in px:
        for c in row:
            if c not in colours:
                colours.append(c)
    colours.sort(key=lambda c: (-1,) if c is None else c)
    key = {c: KEYS[i] for i, c in enumerate(colours)}
    ident = 'zyn_' + name.replace('-', '_')
    lines = ['/* XPM */', 'static const char *%s[] = {' % ident, '"%d %d %d 1",' % (w, h, len(colours))]
    for c in colours:
        value = 'None' if c is None else '#%02X%02X%02X' % c
        lines.append('"%s c %s",' % (key[c], value))
    for i, row in enumerate(px):
        lines.append('"%s"%s' % (''.join(key[c] for c in row), ',' if i + 1 < h else ''))
    lines.append('};')
    with open(os.path.join(HERE, name + '.xpm'), 'w', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    states = ['normal', 'pushed', 'focused', 'disabled']
    for tool, first in TOOL_IDS.items():
        for i, state in enumerate(states):
            write_xpm('%d-%s-%s' % (first + i, tool, state), tool_face(TOOLS[tool], state))
    write_xpm('1609-list-hidden', parse(LIST_HIDDEN))
    write_xpm('1610-list-shown', parse(LIST_SHOWN))
    write_xpm('1616-cells-rows', cells_icon(True))
    write_xpm('1615-cells-columns', cells_icon(False))
    write_xpm('1602-bean-tree', strip(bean_strip(), (255, 0, 255)))
    write_xpm('5501-sample-tree', strip(sample_strip(), (0, 128, 0)))
    styles = [list_style(name) for name in LIST_STYLES]
    write_xpm('1761-list-styles', [sum((p[y] for p in styles), []) for y in range(32)])


if __name__ == '__main__':
    main()
