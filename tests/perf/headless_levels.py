#!/usr/bin/env python3
"""Plays the shipped levels headless (200 by default, --levels 2360 for all) and reports memory
and speed.

Each level: every board word swiped, the level-complete panel's Next tapped. Every 100 levels the game prints its
resident set; at the end this prints the table, the growth per level and the game seconds run per
wall-clock second. A second run leaves the level screen at rest for --idle game seconds: the frame
loop's own speed, without the saves of play (each one waits for the disk). Run by hand or through
`make perf`; it takes seconds (a minute for every level).

  tests/perf/headless_levels.py [--binary build/lantern-letters] [--levels 2360] [--every 100]
                                [--idle 10000]
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player  # noqa: E402


def scenario(levels, every):
    """A returning player's run (player.py): guides seen, rating answered, the sign-in taken
    when it comes; every level solved and left by the level-complete panel's Next."""
    lines = player.RETURNING + ["level", "memory"] + player.play_levels(0, levels, every)
    return "\n".join(lines) + "\n"


def play(binary, root, script_text):
    """Runs one scenario on a fresh data folder: (completed process, wall seconds, CPU seconds)."""
    with tempfile.TemporaryDirectory(prefix="lantern_perf_") as data:
        script = os.path.join(data, "script.txt")
        with open(script, "w") as f:
            f.write(script_text)
        start = time.monotonic()
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        run = subprocess.run(
            [binary, "--headless", "--seed", "1", "--data-dir", data, "--script", script,
             "--start", "Game_0"],
            cwd=root, capture_output=True, text=True)
        wall = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return run, wall, cpu


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(root, "build", "lantern-letters"))
    ap.add_argument("--levels", type=int, default=200)
    ap.add_argument("--every", type=int, default=100)
    ap.add_argument("--idle", type=float, default=10000)
    args = ap.parse_args()

    run, wall, cpu = play(args.binary, root, scenario(args.levels, args.every))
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
    print(f"{game:.0f} game seconds in {wall:.1f} s wall ({cpu:.1f} s CPU): {game / wall:.0f} "
          f"game seconds per wall-second (goal 10000), {game / max(cpu, 1e-9):.0f} per CPU-second")

    # At rest: start-up is timed alone and taken off, so the figure is the frames' own.
    base, base_wall, base_cpu = play(args.binary, root, "level\nwait 1\n")
    rest, rest_wall, rest_cpu = play(args.binary, root, f"level\nwait 1\nwait {args.idle}\n")
    if base.returncode != 0 or rest.returncode != 0:
        sys.exit("the run at rest failed:\n" + rest.stderr[-2000:])
    wall = max(rest_wall - base_wall, 1e-9)
    cpu = max(rest_cpu - base_cpu, 1e-9)
    print(f"level screen at rest: {args.idle:.0f} game seconds in {wall:.2f} s wall "
          f"({cpu:.2f} s CPU): {args.idle / wall:.0f} game seconds per wall-second (goal 10000)")


if __name__ == "__main__":
    main()
