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
import math
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import player  # noqa: E402

SCREEN = "1080x1920x24"
WINDOW_TITLE = "Lantern Letters"
TICKS = os.sysconf("SC_CLK_TCK")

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


class ExistingDisplay:
    """An X display that is already running (--display), e.g. one's own Xvfb of SCREEN's size."""

    def __init__(self, display):
        self.display = display

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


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
    """Makes data_dir a returning player's (player.py): guides seen, gifts taken."""
    player.make_returning_player(binary, data_dir)


def startup_window(binary, display, runs):
    figures = {"first": [], "home": [], "play": []}
    data_dir = tempfile.mkdtemp(prefix="ll-perf-")
    env = dict(os.environ, DISPLAY=display)
    returning_player(binary, data_dir)
    try:
        for run in range(runs + 1):  # the first run warms the caches
            if os.path.exists(log_path(data_dir)):
                os.remove(log_path(data_dir))
            # No ads: a returning player who saw an interstitial gets the app-open ad over the
            # home screen, which would take the click and time the ad's load, not the game's.
            game = Game(binary, display, data_dir, ["--ads", "off"])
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


STATS = re.compile(r"frames so far: (\d+) run, (\d+) presented, (\d+) pixels redrawn; cached "
                   r"layers (\d+) redrawn, (\d+) kept; cpu (\d+) ms(?:; frames for: ([^\n]*))?")
CAUSE = re.compile(r"([a-z ]+?) (\d+)(?:, |$)")


def wheel_in_window(binary, data_dir, window=(540, 960)):
    """The saved level's wheel keys in window points: (centre, radius, angle of the first key)."""
    (cw, ch), keys = player.wheel_keys(binary, data_dir)
    points = [((x + cw / 2) * window[0] / cw, (ch / 2 - y) * window[1] / ch) for _, x, y in keys]
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    radius = sum(math.hypot(p[0] - cx, p[1] - cy) for p in points) / len(points)
    start = math.atan2(points[0][1] - cy, points[0][0] - cx)
    return (cx, cy), radius, start


def drag_commands(window, wheel, seconds):
    """One xdotool command line: press on the first key, go round the keys' circle (through every
    key) for `seconds` without letting go, a turn every 1.5 s, a move every 10 ms."""
    (cx, cy), radius, start = wheel
    steps = int(seconds * 100)
    first = (cx + radius * math.cos(start), cy + radius * math.sin(start))
    cmd = ["xdotool", "mousemove", "--window", window, str(round(first[0])), str(round(first[1])),
           "mousedown", "1"]
    for i in range(1, steps + 1):
        a = start + 2 * math.pi * i / 150
        cmd += ["mousemove", "--window", window, str(round(cx + radius * math.cos(a))),
                str(round(cy + radius * math.sin(a))), "sleep", "0.01"]
    return cmd


class Sampler:
    """Frames and CPU of a window run over a stretch of time, from the game (SIGUSR1: its frame
    counts and its own CPU time) and from outside (/proc: the process's and the main thread's
    ticks)."""

    def __init__(self, game):
        self.game = game

    def sample(self):
        offset = len(read_log(self.game.data_dir))
        self.game.proc.send_signal(signal.SIGUSR1)
        m = wait_for(self.game.data_dir, STATS.pattern, 5, offset)
        pid = self.game.proc.pid
        return {"t": time.monotonic(), "run": int(m.group(1)), "shown": int(m.group(2)),
                "pixels": int(m.group(3)), "layers redrawn": int(m.group(4)),
                "own cpu": int(m.group(6)) / 1000.0, "ticks": cpu_ticks(pid),
                "causes": {k: int(v) for k, v in CAUSE.findall(m.group(7) or "")},
                "main ticks": cpu_ticks(pid, pid)}

    @staticmethod
    def figures(a, b):
        wall = b["t"] - a["t"]
        shown = b["shown"] - a["shown"]
        proc_cpu = 100.0 * (b["ticks"] - a["ticks"]) / TICKS / wall
        own_cpu = 100.0 * (b["own cpu"] - a["own cpu"]) / wall
        return {"wall": wall, "frames run": b["run"] - a["run"], "presented": shown,
                "fps": shown / wall, "cpu %": proc_cpu, "own cpu %": own_cpu,
                "main cpu %": 100.0 * (b["main ticks"] - a["main ticks"]) / TICKS / wall,
                "pixels/frame": (b["pixels"] - a["pixels"]) / shown if shown else 0,
                "layer redraws": b["layers redrawn"] - a["layers redrawn"],
                # What made the frames due (the engine's count): who keeps a screen from resting.
                "causes": {k: b["causes"][k] - a["causes"].get(k, 0) for k in b["causes"]}}

    def over(self, seconds, during=None):
        a = self.sample()
        if during:
            during()
        else:
            time.sleep(seconds)
        b = self.sample()
        return self.figures(a, b)


def window_id(env):
    return subprocess.run(["xdotool", "search", "--sync", "--name", WINDOW_TITLE], env=env,
                          capture_output=True, text=True, check=True).stdout.split()[0]


def rest_and_drag(binary, display, seconds=10, settle=3):
    """A returning player at rest on the home screen, at rest on the level screen, and swiping
    round the level's keys: one set of figures each."""
    data_dir = tempfile.mkdtemp(prefix="ll-perf-")
    env = dict(os.environ, DISPLAY=display)
    out = {}
    try:
        player.make_returning_player(binary, data_dir)
        wheel = wheel_in_window(binary, data_dir)
        out["wheel"] = wheel
        game = Game(binary, display, data_dir, ["--ads", "off", "--start", "Start_0"])
        try:
            wait_for(data_dir, r"home screen ready after", 30)
            time.sleep(settle)
            out["home"] = Sampler(game).over(seconds)
        finally:
            game.close()
        start = len(read_log(data_dir))  # the home screen's run wrote to the same log
        game = Game(binary, display, data_dir, ["--ads", "off", "--start", "Game_0"])
        try:
            first = wait_for(data_dir, r"first frame after (\d+) ms", 30, start)
            out["level first frame"] = int(first.group(1))
            ready = wait_for(data_dir, r"level ready after (\d+) ms", 30, start)
            out["level ready"] = int(ready.group(1))
            time.sleep(settle)  # the level's opening animations end
            window = window_id(env)
            out["memory"] = memory(game.proc.pid)
            sampler = Sampler(game)
            out["level"] = sampler.over(seconds)

            def drag():
                subprocess.run(drag_commands(window, wheel, seconds), env=env, check=True)

            out["drag"] = sampler.over(seconds, drag)
            subprocess.run(["xdotool", "mouseup", "1"], env=env, check=False)
        finally:
            game.close()
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return out


def agree(a, b):
    """Two CPU figures in % of a core agree within a tick's worth or a fifth."""
    return abs(a - b) <= max(0.25, 0.2 * max(a, b))


def describe(values):
    if not values:
        return "n/a"
    return f"{statistics.median(values):.0f} ms (min {min(values)}, max {max(values)}, n={len(values)})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/lantern-letters")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", choices=["startup", "rest", "memory"])
    parser.add_argument("--display", help="use this running X display instead of a new Xvfb")
    parser.add_argument("--rest-runs", type=int, default=3,
                        help="repetitions of the rest and drag measurements")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"window_perf: {tool} is missing (scripts/setup --perf installs it)")
    renderer = os.environ.get("SDL_RENDER_DRIVER", "the game's choice")
    print(f"renderer: {renderer}; screen {SCREEN}; {os.cpu_count()} cores")
    with (ExistingDisplay(args.display) if args.display else Xvfb()) as x:
        if args.only in (None, "startup"):
            w = startup_window(binary, x.display, args.runs)
            h = startup_headless(binary, args.runs)
            o = startup_headless(binary, args.runs, draw=True)
            for name, f in (("headless", h), ("offscreen", o), ("window", w)):
                print(f"{name:9} first frame: {describe(f['first'])}")
                print(f"{name:9} home screen: {describe(f['home'])} (goal 150 ms)")
                print(f"{name:9} Play to level: {describe(f['play'])}")
        if args.only in (None, "rest", "memory"):
            runs = [rest_and_drag(binary, x.display) for _ in range(args.rest_runs)]
            (cx, cy), radius, _ = runs[0]["wheel"]
            print(f"wheel in the window: centre ({cx:.0f}, {cy:.0f}), radius {radius:.0f} points "
                  f"(the keys' circle)")
            first = [r["level first frame"] for r in runs]
            ready = [r["level ready"] for r in runs]
            print(f"window --start Game_0: first frame (the level on it) {describe(first)}, "
                  f"level ready {describe(ready)}")
            pss = [r["memory"]["Pss"] for r in runs]
            print(f"level screen memory: PSS {statistics.median(pss):.1f} MiB "
                  f"(min {min(pss):.1f}, max {max(pss):.1f}; goal 64)")
            goals = {"home": 1.0, "level": 0.5, "drag": 4.0}
            names = {"home": "at rest, home screen", "level": "at rest, level screen",
                     "drag": "dragging across the wheel"}
            for phase in ("home", "level", "drag"):
                cpu = [r[phase]["cpu %"] for r in runs]
                own = [r[phase]["own cpu %"] for r in runs]
                fps = [r[phase]["fps"] for r in runs]
                px = [r[phase]["pixels/frame"] for r in runs]
                layers = [r[phase]["layer redraws"] for r in runs]
                checks = all(agree(r[phase]["cpu %"], r[phase]["own cpu %"]) for r in runs)
                print(f"CPU {names[phase]}: {statistics.median(cpu):.2f} % of a core "
                      f"(runs {', '.join(f'{c:.2f}' for c in cpu)}; goal {goals[phase]} %), "
                      f"{statistics.median(fps):.1f} frames/s presented, "
                      f"{statistics.median(px):.0f} pixels a frame, "
                      f"{statistics.median(layers):.0f} cached-layer redraws; the game's own "
                      f"count {statistics.median(own):.2f} % "
                      f"({'agrees' if checks else 'DISAGREES'} with /proc)")
            for phase in ("home", "level"):
                causes = runs[0][phase]["causes"]
                if causes:
                    listed = ", ".join(f"{k} {v}" for k, v in causes.items() if v)
                    print(f"frames at rest, {names[phase].split(', ')[1]}, what made them due "
                          f"(first run, {runs[0][phase]['wall']:.0f} s): {listed}")
            print(f"load average: {open('/proc/loadavg').read().split()[0]}")


if __name__ == "__main__":
    main()
