#!/usr/bin/env python3
"""Generates the sprite sheet, the icons and the two sounds in res/ from the sources in res/art/.

Standard library only, deterministic: rerunning it gives the same bytes.
    python3 res/art/make_art.py                      writes the files into res/ (desktop icons into res/icons/)
    python3 res/art/make_art.py --out DIR            writes them into DIR instead
    python3 res/art/make_art.py --preview DIR        also writes preview pictures into DIR
"""

import argparse
import math
import os
import random
import struct
import subprocess
import wave
import zlib

ART_DIR = os.path.dirname(os.path.abspath(__file__))
RES_DIR = os.path.dirname(ART_DIR)
TILE = 32
FLOOR = (8, 33, 82)
SHEET_W, SHEET_H = 4 * TILE, 5 * TILE
# The desktop icon sizes (hicolor); each is the 16-pixel icon map grown by whole pixels.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


# ---------------------------------------------------------------------------
# Pixel maps

def load_pixelmaps(path):
    """Reads colour, palette and map sections; answers (shared colours, palettes, maps)."""
    colours, palettes, maps = {}, {}, {}
    target, current_map = colours, None
    with open(path, encoding='ascii') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if current_map is not None:
                if line and not line.startswith(('#', 'colour ', 'palette ', 'map ')):
                    current_map.append(line)
                    continue
                current_map = None
            if not line.strip() or line.startswith('#'):
                continue
            words = line.split()
            if words[0] == 'colour':
                target[words[1]] = tuple(int(v) for v in words[2:5])
            elif words[0] == 'palette':
                target = palettes.setdefault(words[1], {})
            elif words[0] == 'map':
                current_map = maps.setdefault(words[1], [])
                target = colours
            else:
                raise SystemExit(f'{path}:{number}: cannot read "{line}"')
    for name, rows in maps.items():
        width = len(rows[0])
        if any(len(r) != width for r in rows) or len(rows) != width:
            raise SystemExit(f'map {name} is not square')
    return colours, palettes, maps


class Image:
    """An RGB picture, rows of (r, g, b) tuples; the icons add their alpha when written."""

    def __init__(self, w, h, fill=FLOOR):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def put(self, x, y, rgb):
        self.px[y][x] = rgb

    def paste(self, other, x0, y0):
        for y in range(other.h):
            self.px[y0 + y][x0:x0 + other.w] = other.px[y]

    def scaled(self, k):
        out = Image(self.w * k, self.h * k)
        out.px = [[p for p in row for _ in range(k)] for row in self.px for _ in range(k)]
        return out


def draw_map(rows, colours, under=None):
    """Draws a text map, or a copy of `under` with the map laid over it; over a picture the
    floor character is transparent."""
    img = Image(len(rows[0]), len(rows))
    if under is not None:
        img.px = [row[:] for row in under.px]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == '.' and under is not None:
                continue
            try:
                img.put(x, y, colours[ch])
            except KeyError:
                raise SystemExit(f'no colour for "{ch}"') from None
    return img


def mirrored(rows):
    return [r[::-1] for r in rows]


# ---------------------------------------------------------------------------
# Drawn tiles: the goal glow and the counters

def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def glow(radius=11.0, centre=(15.5, 17.0), strength=1.0, colour=(255, 50, 80)):
    """A soft red light on the floor in a few flat bands, fading to the exact floor colour
    well inside the tile; flattened vertically because the floor is seen at a slant."""
    bands = [(0.45, 0.42), (0.65, 0.28), (0.85, 0.16), (1.0, 0.07)]  # (reach, strength)
    img = Image(TILE, TILE)
    for y in range(TILE):
        for x in range(TILE):
            d = math.hypot(x - centre[0], (y - centre[1]) * 1.4) / radius
            for reach, band in bands:
                if d < reach:
                    img.put(x, y, mix(FLOOR, colour, band * strength))
                    break
    return img


# Wood grain streaks, (row or column, start, length); positions wrap at the tile size so that
# a run of pieces shows one continuous pattern.
H_GRAIN = [(7, 3, 9), (7, 21, 5), (9, 13, 11), (11, 27, 9), (11, 6, 4), (13, 16, 8), (14, 2, 6)]
V_GRAIN = [(9, 2, 12), (9, 22, 6), (12, 14, 9), (15, 28, 10), (15, 8, 5), (18, 4, 8),
           (21, 17, 11), (23, 0, 6), (23, 26, 4)]


def on_streak(streaks, line, pos):
    return any(l == line and (pos - s) % TILE < n for l, s, n in streaks)


def sunken_board(lx, ly, width, height):
    """Shade of one sunken board of a front panel: dark top-left rim, lit bottom-right rim."""
    if lx == 0 or ly == 0:
        return 'F'
    if lx == width - 1 or ly == height - 1:
        return 'u'
    return 'f'


def legs(g, x0, top=26):
    """A leg post: outline, a lit face and a shaded side, standing on the floor at row 29."""
    for y in range(top, 30):
        for x in range(x0, x0 + 5):
            outline = x in (x0, x0 + 4) or y == 29
            g[y][x] = 'k' if outline else ('l' if x < x0 + 3 else 'F')


def counter_horizontal(closed_left, closed_right):
    """A counter seen from above, rows 4..17, with its front panel below, rows 18..26.
    A closed end is rounded and stands on a leg; an open side runs on to the tile edge."""
    g = [['.'] * TILE for _ in range(TILE)]
    left = 3 if closed_left else None     # outline columns of closed ends
    right = 28 if closed_right else None
    for x in range(TILE):
        if (left is not None and x < left) or (right is not None and x > right):
            continue
        from_end = min(x - left if left is not None else TILE,
                       right - x if right is not None else TILE)
        side = from_end == 0
        # Top surface with a rounded corner at each closed end.
        if from_end >= 2:
            g[4][x] = 'k'
        if from_end >= 1:
            g[5][x] = 'k' if from_end == 1 else 'T'
        for y in range(6, 17):
            if side:
                g[y][x] = 'k'
            elif left is not None and x == left + 1:
                g[y][x] = 'T'
            elif right is not None and x == right - 1:
                g[y][x] = 'u'
            elif y == 16:
                g[y][x] = 'T'
            else:
                g[y][x] = 'u' if on_streak(H_GRAIN, y, x) else 't'
        g[17][x] = 'k'
        # Front panel: one sunken board every 16 pixels between plain stiles.
        for y in range(18, 26):
            if side:
                g[y][x] = 'k'
            elif y == 18:
                g[y][x] = 'f'
            elif y == 25:
                g[y][x] = 'F'
            elif 3 <= x % 16 <= 12:
                g[y][x] = sunken_board(x % 16 - 3, y - 19, 10, 6)
            else:
                g[y][x] = 'f'
        g[26][x] = 'k'
        g[27][x] = g[28][x] = 'o'   # shade under the counter
    if closed_left:
        legs(g, left)
    if closed_right:
        legs(g, right - 4)
        for y in range(7, 29):      # cast shadow beyond the right end
            g[y][29] = g[y][30] = 'o'
    return [''.join(r) for r in g]


def counter_vertical(closed_top, closed_bottom):
    """A counter running up and down the screen, columns 5..26, its grain running with it.
    A closed top is rounded; a closed bottom ends in the front panel and two legs."""
    g = [['.'] * TILE for _ in range(TILE)]
    left, right = 5, 26                     # outline columns
    top = 3 if closed_top else None         # outline row of a rounded top
    lip = 16 if closed_bottom else TILE     # last row of the top surface
    for y in range(TILE):
        from_top = y - top if top is not None else TILE
        if from_top < 0 or y > lip:
            continue
        for x in range(left, right + 1):
            from_side = min(x - left, right - x)
            if from_top == 0:
                g[y][x] = 'k' if from_side >= 2 else '.'
            elif from_top == 1:
                g[y][x] = '.' if from_side == 0 else 'k' if from_side == 1 else 'T'
            elif from_side == 0:
                g[y][x] = 'k'
            elif x == left + 1:
                g[y][x] = 'T'
            elif x == right - 1:
                g[y][x] = 'u'
            elif y == lip:
                g[y][x] = 'T'
            else:
                g[y][x] = 'u' if on_streak(V_GRAIN, x, y) else 't'
    if closed_bottom:
        for x in range(left, right + 1):
            g[17][x] = g[26][x] = 'k'
            for y in range(18, 26):
                if x in (left, right):
                    g[y][x] = 'k'
                elif y == 18:
                    g[y][x] = 'f'
                elif y == 25:
                    g[y][x] = 'F'
                elif left + 3 <= x <= right - 3:
                    g[y][x] = sunken_board(x - left - 3, y - 19, right - left - 5, 6)
                else:
                    g[y][x] = 'f'
            g[27][x] = g[28][x] = 'o'
        legs(g, left)
        legs(g, right - 4)
    # Cast shadow to the right, from just below a rounded top down to the floor line.
    first = top + 3 if top is not None else 0
    last = 28 if closed_bottom else TILE - 1
    for y in range(first, last + 1):
        g[y][right + 1] = g[y][right + 2] = 'o'
    return [''.join(r) for r in g]


# ---------------------------------------------------------------------------
# The sheet

def build_tiles(colours, palettes, maps):
    """Answers {(x, y) sheet corner: Image} for all twenty tiles."""
    dull = dict(colours, **palettes['chest_dull'])
    lit = dict(colours, **palettes['chest_lit'])
    # A chest on its goal stands in a wider, stronger glow than the bare orb.
    chest_glow = glow(radius=15.0, centre=(15.5, 19.0), strength=1.3)
    tiles = {
        (0, 0): draw_map(maps['hero_down_a'], colours),
        (32, 0): draw_map(maps['hero_down_b'], colours),
        (64, 0): draw_map(maps['hero_left_a'], colours),
        (96, 0): draw_map(maps['hero_left_b'], colours),
        (0, 32): draw_map(maps['hero_up_a'], colours),
        (32, 32): draw_map(maps['hero_up_b'], colours),
        (64, 32): draw_map(mirrored(maps['hero_left_a']), colours),
        (96, 32): draw_map(mirrored(maps['hero_left_b']), colours),
        (0, 64): Image(TILE, TILE),
        (32, 64): draw_map(maps['goal_orb'], colours, glow()),
        (64, 64): draw_map(maps['chest_closed'], dull),
        (96, 64): draw_map(maps['chest_closed'], lit, chest_glow),
        (0, 96): draw_map(maps['chest_open'], lit, chest_glow),
        (32, 96): draw_map(maps['pillar'], colours),
        (64, 96): draw_map(counter_horizontal(True, False), colours),
        (96, 96): draw_map(counter_horizontal(False, False), colours),
        (0, 128): draw_map(counter_horizontal(False, True), colours),
        (32, 128): draw_map(counter_vertical(True, False), colours),
        (64, 128): draw_map(counter_vertical(False, False), colours),
        (96, 128): draw_map(counter_vertical(False, True), colours),
    }
    check_tiles(tiles)
    return tiles


def check_tiles(tiles):
    """Guards the joins: closed sides are pure floor, open sides continue the middle piece."""
    def column(img, x):
        return [img.get(x, y) for y in range(TILE)]

    def row(img, y):
        return [img.get(x, y) for x in range(TILE)]

    floor_line = [FLOOR] * TILE
    open_sides = {(64, 96): 'r', (96, 96): 'lr', (0, 128): 'l',
                  (32, 128): 'b', (64, 128): 'tb', (96, 128): 't'}
    for corner, img in tiles.items():
        sides = open_sides.get(corner, '')
        for side, line in (('l', column(img, 0)), ('r', column(img, TILE - 1)),
                           ('t', row(img, 0)), ('b', row(img, TILE - 1))):
            if side not in sides and line != floor_line:
                raise SystemExit(f'tile {corner}: side {side} is not plain floor')
    if any(p != FLOOR for r in tiles[(0, 64)].px for p in r):
        raise SystemExit('the floor tile is not plain floor')
    mid_h, mid_v = tiles[(96, 96)], tiles[(64, 128)]
    # Each end meets its middle piece exactly as two middles meet each other.
    joins = [('LeftEnd', column(tiles[(64, 96)], TILE - 1), column(mid_h, TILE - 1)),
             ('RightEnd', column(tiles[(0, 128)], 0), column(mid_h, 0)),
             ('TopEnd', row(tiles[(32, 128)], TILE - 1), row(mid_v, TILE - 1)),
             ('BottomEnd', row(tiles[(96, 128)], 0), row(mid_v, 0))]
    for name, edge, middle_edge in joins:
        if edge != middle_edge:
            raise SystemExit(f'{name} does not join its middle piece')


def bmp_bytes(img):
    """A 24-bit bottom-up BI_RGB bitmap with the 54-byte header and no colour table."""
    stride = img.w * 3  # 384, already a multiple of 4
    pixels = bytearray()
    for y in range(img.h - 1, -1, -1):
        for r, g, b in img.px[y]:
            pixels += bytes((b, g, r))
    info = struct.pack('<IiiHHIIiiII', 40, img.w, img.h, 1, 24, 0, stride * img.h, 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def png_bytes(w, h, rgba_rows):
    """rgba_rows: h rows of w (r, g, b, a) tuples; colour type 6 when any alpha is used."""
    has_alpha = any(p[3] != 255 for r in rgba_rows for p in r)
    channels = 4 if has_alpha else 3
    raw = bytearray()
    for r in rgba_rows:
        raw.append(0)
        for p in r:
            raw += bytes(p[:channels])

    def chunk(kind, data):
        crc = zlib.crc32(kind + data)
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', crc)

    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6 if has_alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def image_png(img):
    return png_bytes(img.w, img.h, [[p + (255,) for p in r] for r in img.px])


def icon_png(rows, colours, transparent='.o'):
    """The heroine on a transparent background: floor and floor shadow become clear."""
    out = [[(0, 0, 0, 0) if ch in transparent else colours[ch] + (255,) for ch in r] for r in rows]
    return png_bytes(len(rows[0]), len(rows), out)


def desktop_icon_png(rows, colours, size, transparent='.o'):
    """The icon map grown by the largest whole factor that fits size, centred on a clear square: every map pixel
    becomes a sharp block, never a blend (24 px has no whole factor of 16, so it keeps 16 with a clear rim)."""
    k = size // len(rows)
    margin = (size - k * len(rows)) // 2
    clear = (0, 0, 0, 0)
    out = [[clear] * size for _ in range(size)]
    for y, row in enumerate(rows):
        pixels = [clear if ch in transparent else colours[ch] + (255,) for ch in row]
        grown = [p for p in pixels for _ in range(k)]
        for dy in range(k):
            out[margin + y * k + dy][margin:margin + k * len(row)] = grown
    return png_bytes(size, size, out)


# ---------------------------------------------------------------------------
# Sounds

def write_wav(path, rate, left, right):
    frames = bytearray()
    for a, b in zip(left, right):
        frames += struct.pack('<hh', round(a * 32767), round(b * 32767))
    with wave.open(path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def normalise(channels, peak):
    top = max(abs(v) for ch in channels for v in ch)
    return [[v * peak / top for v in ch] for ch in channels]


PEAK = 10 ** (-6 / 20)  # -6 dBFS


def step_sound(rate=22050, frames=2880):
    """A soft footstep: a heel and a lighter toe tap of low-passed noise with a small thump."""
    rng = random.Random(316)
    out = [0.0] * frames
    for start, gain, tau in ((0.004, 1.0, 0.018), (0.034, 0.55, 0.014)):
        lp1 = lp2 = hp = 0.0
        a = 1 - math.exp(-2 * math.pi * 1400 / rate)
        b = 1 - math.exp(-2 * math.pi * 180 / rate)
        s0 = int(start * rate)
        for i in range(s0, frames):
            t = (i - s0) / rate
            env = (1 - math.cos(math.pi * min(t / 0.003, 1))) / 2 * math.exp(-t / tau)
            lp1 += a * (rng.uniform(-1, 1) - lp1)
            lp2 += a * (lp1 - lp2)
            hp += b * (lp2 - hp)
            thump = 0.35 * math.sin(2 * math.pi * 110 * t) * math.exp(-t / 0.012)
            out[i] += gain * env * ((lp2 - hp) * 3 + thump)
    fade = int(0.012 * rate)
    for i in range(fade):
        out[frames - 1 - i] *= i / fade
    left, right = normalise([out, [v * 0.9 for v in out]], PEAK)
    return left, right


def clear_sound(rate=44100, frames=16608):
    """A bright chime: a rising arpeggio of bell-like notes that rings out and fades to silence."""
    notes = [(0.000, 1046.50, 0.40), (0.045, 1318.51, 0.60), (0.090, 1567.98, 0.35),
             (0.135, 2093.00, 0.65)]  # C E G C: (onset s, pitch Hz, place from left 0 to right 1)
    partials = [(1.0, 1.0, 0.16), (2.0, 0.45, 0.09), (3.0, 0.2, 0.06), (4.2, 0.12, 0.04),
                (2.76, 0.18, 0.05)]  # (ratio, level, decay s)
    left, right = [0.0] * frames, [0.0] * frames
    for onset, pitch, place in notes:
        s0 = int(onset * rate)
        gl, gr = math.cos(place * math.pi / 2), math.sin(place * math.pi / 2)
        for i in range(s0, frames):
            t = (i - s0) / rate
            attack = min(t / 0.002, 1.0)
            v = sum(level * math.exp(-t / decay) * math.sin(2 * math.pi * pitch * ratio * t)
                    for ratio, level, decay in partials)
            v *= attack
            left[i] += v * gl
            right[i] += v * gr
    fade = int(0.08 * rate)
    for i in range(fade):
        k = (1 - math.cos(math.pi * i / fade)) / 2
        left[frames - 1 - i] *= k
        right[frames - 1 - i] *= k
    return normalise([left, right], PEAK)


# ---------------------------------------------------------------------------
# Previews: a small room, the title screen and the sheet, for looking at the art

ROOM = [
    "#########",
    "#   .   #",
    "# #+ ## #",
    "#   P * #",
    "# .  + ##",
    "#  #  . #",
    "#  #    #",
    "#########",
]
CELL_CODE = {' ': 0, '.': 1, 'P': 2, 'Q': 3, '+': 4, '*': 5, '#': 6}


def wall_shapes(kinds, w, h):
    """The board's two-pass wall shaping, so the preview joins counters as the game does."""
    shape = [0] * (w * h)

    def wall(r, c):
        return 0 <= r < h and 0 <= c < w and kinds[r * w + c] == 6

    for r in range(h):
        for c in range(w):
            if not wall(r, c):
                continue
            joined_left = c > 0 and wall(r, c - 1) and shape[r * w + c - 1] in (2, 3)
            open_right = c < w - 1 and wall(r, c + 1) and shape[r * w + c + 1] == 0
            shape[r * w + c] = {(True, True): 3, (True, False): 4, (False, True): 2}.get(
                (joined_left, open_right), 0)
    for r in range(h):
        for c in range(w):
            if not wall(r, c) or shape[r * w + c]:
                continue
            open_below = r < h - 1 and wall(r + 1, c) and shape[(r + 1) * w + c] == 0
            joined_above = r > 0 and wall(r - 1, c) and shape[(r - 1) * w + c] in (5, 6)
            shape[r * w + c] = {(True, True): 6, (True, False): 5, (False, True): 7}.get(
                (open_below, joined_above), 1)
    return shape


WALL_TILES = {1: (32, 96), 2: (64, 96), 3: (96, 96), 4: (0, 128), 5: (32, 128),
              6: (64, 128), 7: (96, 128)}


def tile_for(kind, shape, facing, step, cleared):
    if kind == 0:
        return (0, 64)
    if kind == 1:
        return (32, 64)
    if kind in (2, 3):
        return (32 * step + 64 * (facing % 2), 32 * (facing // 2))
    if kind == 4:
        return (64, 64)
    if kind == 5:
        return (0, 96) if cleared else (96, 64)
    return WALL_TILES[shape]


def board_preview(tiles, rows, facing=0, step=0, cleared=False):
    w = max(len(r) for r in rows)
    h = len(rows)
    kinds = [CELL_CODE[r[c]] if c < len(r) else 0 for r in rows for c in range(w)]
    shapes = wall_shapes(kinds, w, h)
    canvas = Image(max(32 * (w + 2), 320), max(32 * (h + 2), 320))
    for r in range(h):
        for c in range(w):
            i = r * w + c
            canvas.paste(tiles[tile_for(kinds[i], shapes[i], facing, step, cleared)],
                         32 + 32 * c, 32 + 32 * r)
    return canvas


def title_preview(tiles):
    canvas = Image(320, 320)
    for y in range(0, 320, 32):
        for x in range(0, 320, 32):
            canvas.paste(tiles[(0, 64)], x, y)
    canvas.paste(tiles[(32, 64)], 112, 256)
    canvas.paste(tiles[(96, 64)], 144, 256)
    canvas.paste(tiles[(96, 0)], 176, 256)
    return canvas


def write_previews(directory, sheet, tiles):
    os.makedirs(directory, exist_ok=True)

    def save(name, img):
        with open(os.path.join(directory, name), 'wb') as f:
            f.write(image_png(img))

    save('sheet_400.png', sheet.scaled(4))
    room = board_preview(tiles, ROOM)
    save('board_100.png', room)
    save('board_300.png', room.scaled(3))
    done = board_preview(tiles, [r.replace('+', '*').replace('.', '*') for r in ROOM],
                         facing=1, step=1, cleared=True)
    save('board_cleared_100.png', done)
    walk = Image(32 * 8, 32)
    order = [(0, 0), (32, 0), (64, 0), (96, 0), (0, 32), (32, 32), (64, 32), (96, 32)]
    for i, corner in enumerate(order):
        walk.paste(tiles[corner], 32 * i, 0)
    save('heroine_600.png', walk.scaled(6))
    title = title_preview(tiles)
    save('title_100.png', title)
    # The title text comes from the game's font; ImageMagick stands in for it when present.
    convert = '/usr/bin/convert'
    if os.path.exists(convert):
        src = os.path.join(directory, 'title_100.png')
        subprocess.run([convert, src, '-font', 'DejaVu-Sans-Bold', '-pointsize', '30',
                        '-fill', '#c0c0c0', '-gravity', 'north', '-annotate', '+0+42',
                        "Morvo's work", src], check=False)
        subprocess.run([convert, src, '-filter', 'point', '-resize', '300%',
                        os.path.join(directory, 'title_300.png')], check=False)


# ---------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', metavar='DIR', default=RES_DIR, help='write the files into DIR (default: res/)')
    parser.add_argument('--preview', metavar='DIR', help='also write preview pictures into DIR')
    args = parser.parse_args()

    colours, palettes, maps = load_pixelmaps(os.path.join(ART_DIR, 'pixelmaps.txt'))
    tiles = build_tiles(colours, palettes, maps)
    sheet = Image(SHEET_W, SHEET_H)
    for (x, y), img in tiles.items():
        sheet.paste(img, x, y)

    def out(name):
        return os.path.join(args.out, name)

    with open(out('sprites.bmp'), 'wb') as f:
        f.write(bmp_bytes(sheet))
    with open(out('icon32.png'), 'wb') as f:
        f.write(icon_png(maps['hero_down_a'], colours))
    with open(out('icon16.png'), 'wb') as f:
        f.write(icon_png(maps['icon16'], colours))
    os.makedirs(out('icons'), exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        with open(out(f'icons/morvo-{size}.png'), 'wb') as f:
            f.write(desktop_icon_png(maps['icon16'], colours, size))
    write_wav(out('step.wav'), 22050, *step_sound())
    write_wav(out('clear.wav'), 44100, *clear_sound())
    if args.preview:
        write_previews(args.preview, sheet, tiles)


if __name__ == '__main__':
    main()
