#!/usr/bin/env python3
"""Start-up, rest, drag and memory figures of the game in a window under Xvfb, and headless.

Run by hand or through `make perf` (never part of `make test`: the figures depend on the machine
and take a few minutes). Prints one table; every figure comes from the game's own log lines
("first frame after N ms", "home screen ready after N ms", "play pressed after N ms", "level ready
after N ms", "frames so far: N run, M presented" on SIGUSR1) and from /proc. The start-up figures:
process start to the home screen's first frame (no configuration server), and Play on the home
screen to the level screen's first frame; headless (no drawing), headless with every frame drawn
offscreen (LANTERN_HEADLESS_DRAW=1), and in a window.

  tests/perf/window_perf.py [--binary build/lantern-letters] [--runs 9] [--only startup|rest|memory]

Needs Xvfb and xdotool (`scripts/setup --perf` installs them). SDL_RENDER_DRIVER in the
environment picks the renderer (for example opengl, to compare with the default).
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = "1080x1920x24"
WINDOW_TITLE = "Lantern Letters"
TICKS = os.sysconf("SC_CLK_TCK")

# Wheel keys of the first level in a 540 x 960 window (window coordinates): the drag goes round
# them without letting go.
WHEEL_CENTRE = (270, 760)
WHEEL_RADIUS = 112
# The home screen's play button in a 540 x 960 window.
PLAY_BUTTON = (270, 625)


def log_path(data_dir):
    return os.path.join(data_dir, "lantern-letters.log")


def read_log(data_dir):
    try:
        with open(log_path(data_dir), encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def wait_for(data_dir, pattern, timeout, after=0):
    """The first match of `pattern` in the log past offset `after`, waiting up to `timeout` s."""
    deadline = time.monotonic() + timeout
    rx = re.compile(pattern)
    while time.monotonic() < deadline:
        m = rx.search(read_log(data_dir), after)
        if m:
            return m
        time.sleep(0.02)
    raise RuntimeError(f"no '{pattern}' in {log_path(data_dir)} after {timeout} s")


def cpu_ticks(pid, tid=None):
    path = f"/proc/{pid}/task/{tid}/stat" if tid else f"/proc/{pid}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime (fields 14 and 15)


def memory(pid):
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                out[key] = int(rest.split()[0]) / 1024.0  # MiB
    return out


class Xvfb:
    def __enter__(self):
        for n in range(90, 140):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.display = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """One window run of the game with its own data folder."""

    def __init__(self, binary, display, data_dir, extra=()):
        env = dict(os.environ, DISPLAY=display)
        self.data_dir = data_dir
        self.proc = subprocess.Popen([binary, "--data-dir", data_dir, "--config-url", ""] + list(extra),
                                     env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stats(self):
        """(frames run, frames presented) as the game counts them."""
        offset = len(read_log(self.data_dir))
        self.proc.send_signal(signal.SIGUSR1)
        m = wait_for(self.data_dir, r"frames so far: (\d+) run, (\d+) presented", 5, offset)
        return int(m.group(1)), int(m.group(2))

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def returning_player(binary, data_dir):
    """Makes data_dir a returning player's: the starting gift taken (its panel would cover Play)."""
    script = os.path.join(data_dir, "gift.txt")
    with open(script, "w") as f:
        f.write("wait screen Start_0\nwait 1.5\ntap MaskPanel/Theme_GiftPanl/get\nwait 3\n")
    subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def startup_window(binary, display, runs):
    figures = {"first": [], "home": [], "play": []}
    data_dir = tempfile.mkdtemp(prefix="ll-perf-")
    env = dict(os.environ, DISPLAY=display)
    returning_player(binary, data_dir)
    try:
        for run in range(runs + 1):  # the first run warms the caches
            if os.path.exists(log_path(data_dir)):
                os.remove(log_path(data_dir))
            game = Game(binary, display, data_dir)
            try:
                first = wait_for(data_dir, r"first frame after (\d+) ms", 30)
                home = wait_for(data_dir, r"home screen ready after (\d+) ms", 30)
                time.sleep(1.5)  # the play button grows in
                window = subprocess.run(["xdotool", "search", "--sync", "--name", WINDOW_TITLE],
                                        env=env, capture_output=True, text=True,
                                        check=True).stdout.split()[0]
                subprocess.run(["xdotool", "mousemove", "--window", window, str(PLAY_BUTTON[0]),
                                str(PLAY_BUTTON[1]), "click", "1"], env=env, check=True)
                pressed = wait_for(data_dir, r"play pressed after (\d+) ms", 10)
                level = wait_for(data_dir, r"level ready after (\d+) ms", 10)
            finally:
                game.close()
            if run > 0:
                figures["first"].append(int(first.group(1)))
                figures["home"].append(int(home.group(1)))
                figures["play"].append(int(level.group(1)) - int(pressed.group(1)))
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return figures


def startup_headless(binary, runs, draw=False):
    figures = {"first": [], "home": [], "play": []}
    data_dir = tempfile.mkdtemp(prefix="ll-perf-")
    script = os.path.join(data_dir, "home.txt")
    with open(script, "w") as f:
        f.write("wait screen Start_0\nwait 1.2\ntap main/playbtn\nwait screen Game_0\nframes 2\n")
    env = dict(os.environ, LANTERN_HEADLESS_DRAW="1" if draw else "0")
    returning_player(binary, data_dir)
    try:
        for run in range(runs + 1):
            if os.path.exists(log_path(data_dir)):
                os.remove(log_path(data_dir))
            subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", script],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                           env=env)
            log = read_log(data_dir)
            first = re.search(r"first frame after (\d+) ms", log)
            home = re.search(r"home screen ready after (\d+) ms", log)
            pressed = re.search(r"play pressed after (\d+) ms", log)
            level = re.search(r"level ready after (\d+) ms", log)
            if run > 0 and first and home and pressed and level:
                figures["first"].append(int(first.group(1)))
                figures["home"].append(int(home.group(1)))
                figures["play"].append(int(level.group(1)) - int(pressed.group(1)))
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return figures


def drag_commands(window, seconds):
    """One xdotool command line: press on the top key, circle the wheel for `seconds`, release."""
    import math
    steps = int(seconds * 100)  # a move every 10 ms, faster than the display refreshes
    cx, cy = WHEEL_CENTRE
    cmd = ["xdotool", "mousemove", "--window", window, str(cx), str(cy - WHEEL_RADIUS), "mousedown", "1"]
    for i in range(steps):
        a = -math.pi / 2 + 2 * math.pi * i / 150  # a turn every 1.5 s
        x = cx + WHEEL_RADIUS * math.cos(a)
        y = cy + WHEEL_RADIUS * math.sin(a)
        cmd += ["mousemove", "--window", window, str(int(x)), str(int(y)), "sleep", "0.01"]
    return cmd


def rest_and_drag(binary, display, seconds=10):
    data_dir = tempfile.mkdtemp(prefix="ll-perf-")
    env = dict(os.environ, DISPLAY=display)
    game = Game(binary, display, data_dir, ["--start", "Game_0"])
    out = {}
    try:
        wait_for(data_dir, r"level ready after", 30)
        time.sleep(3)  # the level's opening animations end
        window = subprocess.run(["xdotool", "search", "--sync", "--name", WINDOW_TITLE], env=env,
                                capture_output=True, text=True, check=True).stdout.split()[0]
        pid = game.proc.pid
        out["memory"] = memory(pid)

        def sample():
            run, shown = game.stats()
            return time.monotonic(), run, shown, cpu_ticks(pid), cpu_ticks(pid, pid)

        def figures(a, b):
            wall = b[0] - a[0]
            frames = b[1] - a[1]
            return {"frames run": frames, "presented": b[2] - a[2],
                    "cpu %": 100.0 * (b[3] - a[3]) / TICKS / wall,
                    "main ms/frame": 1000.0 * (b[4] - a[4]) / TICKS / frames if frames else 0.0}

        s0 = sample()
        time.sleep(seconds)
        s1 = sample()
        out["rest"] = figures(s0, s1)
        drag = subprocess.Popen(drag_commands(window, seconds), env=env)
        s2 = sample()
        drag.wait()
        s3 = sample()
        out["drag"] = figures(s2, s3)
        subprocess.run(["xdotool", "mouseup", "1"], env=env, check=False)
    finally:
        game.close()
        shutil.rmtree(data_dir, ignore_errors=True)
    return out


def describe(values):
    if not values:
        return "n/a"
    return f"{statistics.median(values):.0f} ms (min {min(values)}, max {max(values)}, n={len(values)})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/lantern-letters")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", choices=["startup", "rest", "memory"])
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"window_perf: {tool} is missing (scripts/setup --perf installs it)")
    renderer = os.environ.get("SDL_RENDER_DRIVER", "the game's choice")
    print(f"renderer: {renderer}; screen {SCREEN}; {os.cpu_count()} cores")
    with Xvfb() as x:
        if args.only in (None, "startup"):
            w = startup_window(binary, x.display, args.runs)
            h = startup_headless(binary, args.runs)
            o = startup_headless(binary, args.runs, draw=True)
            for name, f in (("headless", h), ("offscreen", o), ("window", w)):
                print(f"{name:9} first frame: {describe(f['first'])}")
                print(f"{name:9} home screen: {describe(f['home'])} (goal 150 ms)")
                print(f"{name:9} Play to level: {describe(f['play'])}")
        if args.only in (None, "rest", "memory"):
            r = rest_and_drag(binary, x.display)
            m = r["memory"]
            print(f"level screen memory: RSS {m['Rss']:.1f} MiB, PSS {m['Pss']:.1f} MiB")
            for phase in ("rest", "drag"):
                f = r[phase]
                print(f"10 s {phase:4}: {f['frames run']} frames run, {f['presented']} presented, "
                      f"CPU {f['cpu %']:.1f} % of a core, main thread {f['main ms/frame']:.2f} ms/frame")


if __name__ == "__main__":
    main()
