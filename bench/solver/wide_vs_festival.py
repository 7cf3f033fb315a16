#!/usr/bin/env python3
"""Runs our solver and, when its binary is given, Festival side by side on a sample of one-level XSB files.

Both run on one core (taskset), one level at a time, interleaved: on odd levels ours goes first, on even levels
Festival does, so that load on a shared machine falls on both alike. Every answer, ours and Festival's, is
replayed with `morvo-stages play` on the stage file the game builds; an answer counts only when it replays to
the solved state. Prints one line a level and the totals: solved counts, both/only-one, time summed over all
levels and over the levels both solve, and peak resident memory.

    wide_vs_festival.py SAMPLE_DIR --tool build-bench/stagetool/morvo-stages [--festival PATH]
                        [--time-limit 5] [--core 1] [--work DIR]

SAMPLE_DIR holds NNN.xsb files as written by wide_sample.py. Festival is given its first strategy only
(-alg 0) and the whole time limit (-time, whole seconds), as its own single-core mode would start.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


def run(command, timeout):
    """Runs command under /usr/bin/time; answers (exit code or None when killed, stdout, wall s, peak resident MB)."""
    with tempfile.NamedTemporaryFile("r") as report:
        started = time.monotonic()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report.name] + command, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, start_new_session=True)
        try:
            out, _ = proc.communicate(timeout=timeout)
            code = proc.returncode
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, _ = proc.communicate()
            code = None
        wall = time.monotonic() - started
        lines = report.read().strip().splitlines()
    peak = int(lines[-1]) / 1024.0 if lines and lines[-1].isdigit() else 0.0
    return code, out.decode("latin-1"), wall, peak


def replays(tool, dat, moves):
    code, out, _, _ = run([tool, "play", dat, "1", moves], 60)
    return code == 0 and out.rstrip().endswith("solved")


def ours(args, dat):
    command = ["taskset", "-c", str(args.core), args.tool, "solve", dat, "1", "--time-limit", str(args.time_limit)]
    code, out, wall, peak = run(command, args.time_limit + 10)
    match = re.search(r"^solution: (\S*)$", out, re.M)
    ok = code == 0 and match is not None and replays(args.tool, dat, match.group(1))
    return ok, wall, peak


def festival(args, xsb, dat, work):
    out_file = os.path.join(work, "festival-solution.txt")
    if os.path.exists(out_file):
        os.remove(out_file)
    command = ["taskset", "-c", str(args.core), args.festival, xsb, "-cores", "1", "-alg", "0",
               "-time", str(int(round(args.time_limit))), "-out_file", out_file]
    code, _, wall, peak = run(command, args.time_limit + 15)
    moves = None
    if code is not None and os.path.exists(out_file):
        with open(out_file, encoding="latin-1") as f:
            lines = f.read().splitlines()
        for i, line in enumerate(lines):
            if line.strip() == "Solution" and i + 1 < len(lines):
                moves = lines[i + 1].strip()
    ok = moves is not None and re.fullmatch(r"[udlrUDLR]+", moves) is not None and replays(args.tool, dat, moves)
    return ok, wall, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sample")
    parser.add_argument("--tool", required=True, help="the morvo-stages binary")
    parser.add_argument("--festival", help="a Festival binary built from its public source")
    parser.add_argument("--time-limit", type=float, default=5.0)
    parser.add_argument("--core", type=int, default=1, help="the core both solvers are pinned to")
    parser.add_argument("--work", help="folder for the stage files (default: a temporary one)")
    args = parser.parse_args()

    levels = sorted(name for name in os.listdir(args.sample) if re.fullmatch(r"\d+\.xsb", name))
    if not levels:
        sys.exit(f"no NNN.xsb files in {args.sample}")
    work = args.work or tempfile.mkdtemp(prefix="wide-")
    os.makedirs(work, exist_ok=True)
    print(f"wide benchmark: {len(levels)} levels from {args.sample}, {args.time_limit:g} s a level on core "
          f"{args.core}; Festival: {args.festival or 'not given'}")

    solved = {"ours": 0, "festival": 0}
    total = {"ours": 0.0, "festival": 0.0}
    both = only_ours = only_festival = 0
    both_time = {"ours": 0.0, "festival": 0.0}
    peak = {"ours": 0.0, "festival": 0.0}
    for n, name in enumerate(levels):
        xsb = os.path.join(args.sample, name)
        dat = os.path.join(work, name[:-4] + ".dat")
        code, _, _, _ = run([args.tool, "import", xsb, "-o", dat], 60)
        if code != 0:
            print(f"{name}: the game cannot import it; skipped")
            continue
        result = {}
        order = ["ours", "festival"] if n % 2 == 0 else ["festival", "ours"]
        for who in order:
            if who == "ours":
                result[who] = ours(args, dat)
            elif args.festival:
                result[who] = festival(args, xsb, dat, work)
        line = f"{name}:"
        for who in ("ours", "festival"):
            if who not in result:
                continue
            ok, wall, mb = result[who]
            solved[who] += ok
            total[who] += wall
            peak[who] = max(peak[who], mb)
            line += f"  {who} {'solved' if ok else '------'} {wall:6.2f} s" + f" {mb:5.0f} MB"
        if args.festival:
            a, b = result["ours"][0], result["festival"][0]
            both += a and b
            only_ours += a and not b
            only_festival += b and not a
            if a and b:
                both_time["ours"] += result["ours"][1]
                both_time["festival"] += result["festival"][1]
        print(line, flush=True)

    print(f"ours:     solved {solved['ours']} of {len(levels)}, {total['ours']:.1f} s in all"
          + f", peak {peak['ours']:.0f} MB")
    if args.festival:
        print(f"festival: solved {solved['festival']} of {len(levels)}, {total['festival']:.1f} s in all"
              + f", peak {peak['festival']:.0f} MB")
        print(f"both {both} (ours {both_time['ours']:.1f} s, festival {both_time['festival']:.1f} s), "
              f"only ours {only_ours}, only festival {only_festival}")


if __name__ == "__main__":
    main()
