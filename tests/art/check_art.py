#!/usr/bin/env python3
"""Checks the generated art: a fresh run of make_art.py gives the committed files byte for byte, and every desktop
icon is the 16-pixel icon grown by whole pixels (sharp blocks, clear rim), at its own size.

    python3 tests/art/check_art.py SOURCE_DIR
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)


def read_png(data):
    """(width, height, rows of RGBA tuples) of an 8-bit RGBA PNG without interlace, as make_art.py writes it."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, ihdr = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            ihdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = ihdr
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError(f'expected 8-bit RGBA without interlace, got depth {depth} colour type {colour}')
    raw = zlib.decompress(idat)
    stride = 1 + 4 * w
    rows = []
    for y in range(h):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            raise ValueError(f'row {y} uses filter {line[0]}')
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(w)])
    return w, h, rows


def main():
    source = sys.argv[1]
    res = os.path.join(source, 'res')
    failures = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(res, 'art', 'make_art.py'), '--out', out], check=True)
        made = sorted(os.path.relpath(os.path.join(d, f), out) for d, _, fs in os.walk(out) for f in fs)
        for name in made:
            with open(os.path.join(out, name), 'rb') as a:
                fresh = a.read()
            try:
                with open(os.path.join(res, name), 'rb') as b:
                    kept = b.read()
            except OSError:
                failures.append(f'{name}: made by make_art.py but not in res/')
                continue
            if fresh != kept:
                failures.append(f'{name}: res/ holds other bytes than make_art.py makes')
        print(f'{len(made)} files made and compared')

    with open(os.path.join(res, 'icons', 'morvo-16.png'), 'rb') as f:
        _, _, base = read_png(f.read())
    for size in SIZES:
        with open(os.path.join(res, 'icons', f'morvo-{size}.png'), 'rb') as f:
            w, h, rows = read_png(f.read())
        if (w, h) != (size, size):
            failures.append(f'morvo-{size}.png is {w} x {h}')
            continue
        k = size // 16
        margin = (size - 16 * k) // 2
        wrong = 0
        for y in range(size):
            for x in range(size):
                inside = margin <= x < margin + 16 * k and margin <= y < margin + 16 * k
                want = base[(y - margin) // k][(x - margin) // k] if inside else (0, 0, 0, 0)
                wrong += rows[y][x] != want
        if wrong:
            failures.append(f'morvo-{size}.png: {wrong} pixels are not the 16-pixel icon grown {k} times')
    print(f'{len(SIZES)} desktop icons checked')

    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
