#!/usr/bin/env python3
"""Plays every shipped level headless and reports memory and speed.

Each level: every board word swiped, the Next panel tapped. Every 100 levels the game prints its
resident set; at the end this prints the table, the growth per level and the game seconds run per
wall-clock second. Run by hand or through `make perf`; it takes about a minute.

  tests/perf/headless_levels.py [--binary build/lantern-letters] [--levels 2360] [--every 100]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

# Game seconds from the last word to the Next button working, and for the next level to come up
# (the same waits the end-to-end level test uses).
COMPLETION_WAIT = 3.5
NEXT_WAIT = 1.0


def scenario(levels, every):
    lines = ["level", "memory"]
    for i in range(levels):
        lines += [
            "solve",
            f"wait {COMPLETION_WAIT}",
            "expect view MaskPanel/Theme_Next active",
            "tap MaskPanel/Theme_Next/nextbtn/button",
            f"wait {NEXT_WAIT}",
        ]
        if (i + 1) % every == 0 or i + 1 == levels:
            lines += [f"expect pref EnglishFinishLevel == {i + 1}", "memory"]
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(root, "build", "lantern-letters"))
    ap.add_argument("--levels", type=int, default=2360)
    ap.add_argument("--every", type=int, default=100)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="lantern_perf_") as data:
        script = os.path.join(data, "levels.txt")
        with open(script, "w") as f:
            f.write(scenario(args.levels, args.every))
        start = time.monotonic()
        run = subprocess.run(
            [args.binary, "--headless", "--seed", "1", "--data-dir", data, "--script", script],
            cwd=root, capture_output=True, text=True)
        wall = time.monotonic() - start
    samples = [(float(s), int(kb)) for kb, s in
               re.findall(r"^rss (\d+) kB after ([\d.]+) game seconds$", run.stdout, re.M)]
    if run.returncode != 0 or not samples:
        sys.stderr.write(run.stdout[-2000:] + run.stderr[-4000:])
        sys.exit(f"the run failed (exit {run.returncode})")

    print(f"{'levels':>7} {'game s':>9} {'RSS MB':>8}")
    for n, (game, kb) in enumerate(samples):
        levels = min(n * args.every, args.levels)
        print(f"{levels:7d} {game:9.1f} {kb / 1024:8.1f}")
    first, last = samples[0][1], samples[-1][1]
    # From the first hundred on: the first levels fill caches once (pictures, fonts, templates).
    base = samples[1][1] if len(samples) > 2 else first
    span = args.levels - args.every if len(samples) > 2 else args.levels
    print(f"RSS {first / 1024:.1f} -> {last / 1024:.1f} MB; "
          f"{(last - base) / max(span, 1):+.1f} kB a level after the first {args.every}")
    game = samples[-1][0]
    print(f"{game:.0f} game seconds in {wall:.1f} s wall: {game / wall:.0f} game seconds per "
          f"wall-second (goal 10000)")


if __name__ == "__main__":
    main()
