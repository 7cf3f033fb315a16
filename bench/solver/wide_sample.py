#!/usr/bin/env python3
"""Draws a random sample of levels from a folder of XSB collections, one level a file, for the wide solver benchmark.

The pool is every level of every *.xsb file under the folder (board rows only; titles, comments and stored
solutions are dropped). Levels are drawn without replacement with a fixed seed, so the same folder and seed
give the same sample; two samples drawn with --skip share no level (draw the development sample first, then
the acceptance sample with --skip set to its size).

    wide_sample.py COLLECTIONS_DIR OUT_DIR [--count 100] [--seed 20261213] [--skip 0]

Writes OUT_DIR/NNN.xsb (one level each, its collection and number in a leading comment) and OUT_DIR/index.txt.
The levels stay outside the repository: their authors' terms differ from collection to collection.
"""
import argparse
import os
import random
import sys

BOARD_CHARS = set(" #@$.*+-_")


def is_board_row(line):
    return "#" in line and set(line) <= BOARD_CHARS


def read_levels(path):
    """Yields (number, rows) for each level of one collection, numbered from 1 in file order."""
    with open(path, "rb") as f:
        text = f.read(64 << 20).decode("latin-1")
    rows, number = [], 0
    for raw in text.splitlines() + [""]:
        line = raw.rstrip("\r\n")
        if line.strip() and is_board_row(line.rstrip()):
            rows.append(line.rstrip())
            continue
        if rows:
            number += 1
            yield number, rows
            rows = []


def usable(rows):
    text = "".join(rows)
    players = text.count("@") + text.count("+")
    boxes = text.count("$") + text.count("*")
    goals = text.count(".") + text.count("*") + text.count("+")
    return players == 1 and boxes >= 1 and boxes == goals and text.count("$") >= 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("collections")
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--seed", type=int, default=20261213)
    parser.add_argument("--skip", type=int, default=0, help="levels of the same draw to pass over first")
    args = parser.parse_args()

    pool = []
    for root, _, files in os.walk(args.collections):
        for name in sorted(files):
            if not name.lower().endswith(".xsb"):
                continue
            path = os.path.join(root, name)
            collection = os.path.relpath(path, args.collections)
            for number, rows in read_levels(path):
                if usable(rows):
                    pool.append((collection, number, rows))
    pool.sort(key=lambda level: (level[0], level[1]))
    if args.skip + args.count > len(pool):
        sys.exit(f"the pool holds only {len(pool)} levels")
    drawn = random.Random(args.seed).sample(range(len(pool)), args.skip + args.count)[args.skip:]

    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "index.txt"), "w") as index:
        index.write(f"# pool {len(pool)} levels from {args.collections}, seed {args.seed}, skip {args.skip}\n")
        for i, k in enumerate(drawn, 1):
            collection, number, rows = pool[k]
            with open(os.path.join(args.out, f"{i:03d}.xsb"), "w") as out:
                out.write(f"; {collection} #{number}\n\n" + "\n".join(rows) + "\n")
            index.write(f"{i:03d} {collection} #{number}\n")
    print(f"pool {len(pool)} levels; wrote {args.count} to {args.out}")


if __name__ == "__main__":
    main()
