#!/usr/bin/env python3
"""The browser build played in headless Chromium as a phone: a 390 x 844 page with touch.

Serves build-web/ on a loopback port of its own and, in one fresh browser profile:
  1. opens the page (starting in the saved level, as `--start Game_0` does) and waits for the
     level; prints how long after navigation the level was drawn (a figure, never a failure);
  2. checks the page can be installed (the browser's own installability check: manifest, icons,
     service worker) and that the offline copy holds every file of this build under this build's
     cache name;
  3. swipes level 1's guided word with touch events through the keys' real places and checks the
     word is found and saved;
  4. counts the frames the page presents at rest on the level (prints the figure against the
     ambient movements' rate);
  5. reloads and checks the level, the found word and the coins are kept; opens a second tab,
     which says another copy is playing while the first plays on;
  6. solves the level with touch swipes, checks the coins it pays;
  7. stops the server, takes the page offline and reloads it: the page and its files come from the
     service worker, and the level and coins are still those the player had.

It reads the game through the page's test hooks, the scenario runner's queries (places in the
page's CSS pixels):
  window.lantern.screen()      the current screen's name ("Game_0" on the level)
  window.lantern.pref(KEY)     a preference's value, null when absent
  window.lantern.tree(PATH)    the views under PATH: [{depth, name, active, shown, text, x, y}]
  window.lantern.level()       {level, words: [{word, found}], resting, keys: [{letter, x, y}]}
A failure names the step, saves a screenshot of the page (web-test-failure.png in the build
folder, or --shots) and prints the page's last log lines.

Usage: tests/web/web_test.py [BUILD_DIR] [--port N] [--shots DIR] [--chromium PATH]"""
import argparse
import functools
import http.server
import json
import math
import os
import re
import socketserver
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402

WIDTH, HEIGHT, SCALE = 390, 844, 3
PAGE_FILES = ("index.html", "lantern-letters.js", "lantern-letters.wasm", "lantern-letters.data",
              "sw.js", "manifest.webmanifest")
LEVEL_SCREEN = "Game_0"
REST_SECONDS = 5.0
REST_SETTLE = 3.0
AMBIENT_FPS = 15  # the tween runner's frames a second while only ambient movements play

# Counts the frames the page presents: a frame is a task (an animation callback or any other) in
# which the page drew on a canvas, however many draw calls it made. Installed before the page's
# own scripts run.
FRAME_PROBE = r"""
(() => {
  const probe = { presents: 0, ticks: 0, pending: false };
  Object.defineProperty(window, '__lanternFrames', { value: probe });
  const drew = () => {
    if (probe.pending) return;
    probe.pending = true;
    probe.presents++;
    setTimeout(() => { probe.pending = false; }, 0);
  };
  const wrap = (proto, names) => {
    if (!proto) return;
    for (const name of names) {
      const real = proto[name];
      if (typeof real !== 'function') continue;
      proto[name] = function (...args) { drew(); return real.apply(this, args); };
    }
  };
  const gl = ['drawArrays', 'drawElements', 'clear'];
  wrap(window.WebGLRenderingContext && WebGLRenderingContext.prototype, gl);
  wrap(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype,
       gl.concat(['drawArraysInstanced', 'drawElementsInstanced', 'drawRangeElements']));
  wrap(window.CanvasRenderingContext2D && CanvasRenderingContext2D.prototype,
       ['putImageData', 'drawImage', 'fillRect', 'clearRect']);
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => { probe.ticks++; cb(t); });
})();
"""


class StepFailed(Exception):
    pass


class Server:
    """The build folder on a loopback port; `stop` closes it for good, as a lost network would."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                                 ".data": "application/octet-stream", ".js": "text/javascript"})

        def log_message(self, *args):
            pass

    def __init__(self, folder, port):
        handler = functools.partial(self.Handler, directory=folder)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.running = True

    def stop(self):
        if self.running:
            self.running = False
            self.httpd.shutdown()
            self.httpd.server_close()


class Page:
    """The browser and the game's hooks on its page."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def js(self, expression):
        return self.b.evaluate(expression)

    def hook(self, name, *args):
        call = f"window.lantern.{name}({', '.join(json.dumps(a) for a in args)})"
        return self.js(f"(async () => await {call})()")

    def has_hooks(self):
        return bool(self.js("typeof window.lantern === 'object' && window.lantern !== null && "
                            "typeof window.lantern.screen === 'function'"))

    def screen(self):
        try:
            return self.hook("screen") if self.has_hooks() else None
        except DevToolsError:
            return None

    def pref(self, key):
        value = self.hook("pref", key)
        return None if value is None else str(value)

    def tree(self, path=""):
        """[(depth, name, shown, text)] in drawing order; shown: it and every parent active."""
        value = self.hook("tree", path)
        if not isinstance(value, list):
            return []
        return [(int(v.get("depth", 0)), v.get("name", ""), bool(v.get("shown")), v.get("text"))
                for v in value]

    def level(self):
        value = self.hook("level")
        if value is not None and not (isinstance(value, dict) and isinstance(value.get("keys"), list)
                                      and isinstance(value.get("words"), list)):
            raise StepFailed(f"window.lantern.level() is not a level: {value!r}")
        return value

    def wait(self, what, seconds, test, every=0.05):
        deadline = time.monotonic() + seconds
        while True:
            value = test()
            if value:
                return value
            self.check_alive()
            if time.monotonic() > deadline:
                raise StepFailed(f"gave up waiting {seconds:g} s for {what}")
            time.sleep(every)

    def check_alive(self):
        self.js("1")  # takes in the console lines that came meanwhile
        for line in self.b.console:
            if "stopped by an unexpected error" in line or line.startswith("exception:"):
                raise StepFailed(f"the game stopped: {line}")

    def frames(self):
        self.js("new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))")

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 0}]
        self.b.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def swipe(self, points, step_px=12.0, pause=0.016):
        """A finger down on the first point, along straight lines through the others, and up."""
        x, y = points[0]
        self.touch("touchStart", x, y)
        self.frames()
        for nx, ny in points[1:]:
            n = max(1, int(math.hypot(nx - x, ny - y) / step_px))
            for i in range(1, n + 1):
                self.touch("touchMove", x + (nx - x) * i / n, y + (ny - y) * i / n)
                time.sleep(pause)
            x, y = nx, ny
            self.frames()
        self.touch("touchEnd")
        self.frames()

    def swipe_word(self, word):
        """Swipes `word` through the wheel's keys where the game says they are."""
        # At rest, and the keys where they were a moment ago: a wheel that is about to come in (after
        # a reload, on a slow machine) can answer "at rest" for a frame before its keys move.
        seen = {"keys": None}

        def settled():
            lv = self.level()
            if not lv or not lv["resting"]:
                seen["keys"] = None
                return None
            keys = [(k["letter"], round(float(k["x"])), round(float(k["y"]))) for k in lv["keys"]]
            still, seen["keys"] = keys == seen["keys"], keys
            return lv if still else None

        level = self.wait("the wheel at rest", 10, settled, every=0.25)
        free = [(k["letter"], float(k["x"]), float(k["y"])) for k in level["keys"]]
        letters = [k[0] for k in free]
        path = []
        for letter in word:
            key = next((k for k in free if k[0].upper() == letter.upper()), None)
            if key is None:
                raise StepFailed(f"no free key {letter} for {word} on the wheel {letters}")
            free.remove(key)
            path.append((key[1], key[2]))
        inside = self.js("[innerWidth, innerHeight]")
        if not all(0 <= x < inside[0] and 0 <= y < inside[1] for x, y in path):
            raise StepFailed(f"the keys of {word} are off the page ({inside}): {path}")
        self.swipe(path)

    def screenshot(self, path):
        data = self.b.call("Page.captureScreenshot", format="png")["data"]
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def found_words(page):
    """The level's words the game shows as found."""
    level = page.level()
    return {w["word"] for w in level["words"] if w.get("found")} if level else set()


def level_state(page):
    """What a reload must keep: the level, the coins, the saved words of the level."""
    return {"level": page.pref("EnglishNowLevel") or "0", "coins": page.pref("TotalCoin") or "0",
            "saved words": page.pref("EnglishFinishWord") or "", "found": found_words(page)}


def guide_word(page):
    """Level 1's guided word, from the guide's own text ("… to spell AM.") while it is shown."""
    for _, name, shown, text in page.tree("MaskPanel"):
        if text and shown:
            m = re.search(r"spell (\S+?)\.?$", text)
            if m:
                return m.group(1)
    return None


def open_level(page, what, navigate):
    """Navigates (or reloads) and waits for the level screen; returns the seconds from the
    navigation to the game's "level ready" line (its first frame of the level drawn)."""
    page.b.console.clear()
    page.b.console_times.clear()
    navigate()
    page.wait(f"the level screen ({what})", 30, lambda: page.screen() == LEVEL_SCREEN)
    page.wait("the game's 'level ready' line", 10,
              lambda: any("level ready after" in line for line in page.b.console))
    i = next(i for i, line in enumerate(page.b.console) if "level ready after" in line)
    origin_ms = page.js("performance.timeOrigin")
    return (page.b.console_times[i] - origin_ms) / 1000.0


def measure_rest(page, where):
    """Counts the frames the page presents over REST_SECONDS and prints them with what the engine
    says made each frame due: "ambient" alone is rest; anything else (a guide's hand moving, a
    request) is the game asking for frames."""
    before = page.js("[window.__lanternFrames.presents, window.__lanternFrames.ticks]")
    causes_before = page.js("window.lantern.frames()")
    time.sleep(REST_SECONDS)
    after = page.js("[window.__lanternFrames.presents, window.__lanternFrames.ticks]")
    causes_after = page.js("window.lantern.frames()")
    presents, ticks = after[0] - before[0], after[1] - before[1]
    run = causes_after["run"] - causes_before["run"]
    caused = {k: v - causes_before["causes"].get(k, 0) for k, v in causes_after["causes"].items()}
    caused = ", ".join(f"{k} {v}" for k, v in caused.items() if v)
    # The game's ambient movements (a glow breathing) ask for AMBIENT_FPS frames a second;
    # anything more at rest is drawing that nobody sees change.
    ceiling = AMBIENT_FPS * REST_SECONDS * 1.2 + 3
    verdict = "within" if presents <= ceiling else "BEYOND"
    print(f"web-test: at rest {where}: {presents} frames presented in {REST_SECONDS:g} s "
          f"({presents / REST_SECONDS:.1f} a second, {ticks} animation callbacks): {verdict} the "
          f"{AMBIENT_FPS} a second of the ambient movements (a figure, not a failure); "
          f"the engine ran {run} frames, due for: {caused or 'nothing'}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=0, help="loopback port (default: a free one)")
    parser.add_argument("--shots", help="folder for the failure screenshot (default: the build folder)")
    parser.add_argument("--chromium")
    args = parser.parse_args()
    for name in PAGE_FILES:
        if not os.path.isfile(os.path.join(args.build, name)):
            print(f"web-test: {args.build}/{name} is missing; run make web", file=sys.stderr)
            return 2
    build_id = re.search(r"BUILD_ID = '([^']+)'", open(os.path.join(args.build, "sw.js")).read())
    if not build_id or "@" in build_id.group(1):
        print("web-test: sw.js carries no build id", file=sys.stderr)
        return 2
    cache_name = "lantern-letters-" + build_id.group(1)

    server = Server(args.build, args.port)
    url = f"http://127.0.0.1:{server.port}/?start={LEVEL_SCREEN}"
    browser = Browser(WIDTH, HEIGHT, chromium=args.chromium)
    page = Page(browser, url)
    step = "starting"
    try:
        browser.call("Network.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                     deviceScaleFactor=SCALE, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_PROBE)

        step = "first visit"
        first = open_level(page, "first visit", lambda: browser.call("Page.navigate", url=url))
        print(f"web-test: first visit: level drawn {first:.2f} s after navigation "
              f"(aim: within 1.5 s on loopback)")

        step = "installable"
        page.wait("the service worker to control the page", 20,
                  lambda: page.js("!!(navigator.serviceWorker && navigator.serviceWorker.controller)"))
        cached = page.wait("the offline copy", 30, lambda: page.js(
            f"caches.has({json.dumps(cache_name)}).then(async (has) => has ? "
            f"(await (await caches.open({json.dumps(cache_name)})).keys()).map((r) => r.url) : null)"))
        missing = [f or "the page (./)" for f in ("", "lantern-letters.js", "lantern-letters.wasm",
                                                  "lantern-letters.data", "manifest.webmanifest")
                   if not any(u.split("?")[0].endswith("/" + f) for u in cached)]
        if missing:
            raise StepFailed(f"the offline copy {cache_name} lacks {missing}; it holds {cached}")
        manifest = browser.call("Page.getAppManifest")
        if manifest.get("errors"):
            raise StepFailed(f"the web manifest has errors: {manifest['errors']}")
        errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        if errors:
            raise StepFailed("the page cannot be installed: " +
                             "; ".join(e.get("errorId", "?") for e in errors))

        step = "guided word"
        word = page.wait("the level's guide", 10, lambda: guide_word(page))
        start = level_state(page)
        if start["level"] != "0":
            raise StepFailed(f"a fresh page should open level 1, it opened level index {start['level']}")
        page.swipe_word(word)
        page.wait(f"the swiped {word} to be found", 10, lambda: word in found_words(page))
        page.wait("the guide to close", 10, lambda: not guide_word(page))
        page.wait(f"{word} in the saves", 5, lambda: word in (page.pref("EnglishFinishWord") or ""))
        found = level_state(page)
        print(f"web-test: swiped {word} with touch through the keys: found, saved as "
              f"{found['saved words']!r}")

        step = "at rest"
        time.sleep(REST_SETTLE)  # the found word's tiles land
        measure_rest(page, "on level 1 after the guided word")

        step = "reload"
        open_level(page, "reload", lambda: browser.call("Page.reload"))
        kept = page.wait("the level to be set up again", 10,
                         lambda: (lambda st: st if st["found"] else None)(level_state(page)))
        if kept != found:
            raise StepFailed(f"the reload lost progress: before {found}, after {kept}")
        print(f"web-test: reload: level 1 resumed with {', '.join(sorted(kept['found']))} found, "
              f"coins {kept['coins']}")
        step = "at rest after the reload"
        time.sleep(REST_SETTLE)
        measure_rest(page, "on level 1 resumed")

        step = "second tab"
        said = second_tab(browser, url)
        if page.screen() != LEVEL_SCREEN or not found_words(page) >= kept["found"]:
            raise StepFailed("the first tab stopped playing when a second one opened")
        print(f"web-test: a second tab says: {said!r}; the first plays on")

        step = "solve level 1"
        words = solve_level(page)
        done = page.wait("level 1's coins", 20, lambda: (lambda st: st if st["level"] == "1" and
                         int(st["coins"]) > int(kept["coins"]) else None)(level_state(page)))
        print(f"web-test: solved level 1 with {', '.join(words)}: coins {kept['coins']} -> {done['coins']}")
        time.sleep(0.5)

        step = "offline"
        time.sleep(0.5)
        server.stop()
        browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        browser.events.clear()
        offline = open_level(page, "offline reload", lambda: browser.call("Page.reload"))
        served = {}
        for e in browser.events:
            if e.get("method") == "Network.responseReceived":
                resp = e["params"]["response"]
                name = resp["url"].split("?")[0].rsplit("/", 1)[-1] or "index.html"
                served[name] = resp.get("fromServiceWorker", False)
        not_from_sw = [f for f in ("index.html", "lantern-letters.js", "lantern-letters.wasm",
                                   "lantern-letters.data") if served.get(f) is not True]
        if not_from_sw:
            raise StepFailed(f"offline, these did not come from the service worker: {not_from_sw} "
                             f"(responses: {served})")
        back = level_state(page)
        kept_keys = ("level", "coins", "saved words")
        if any(back[k] != done[k] for k in kept_keys):
            raise StepFailed(f"offline reload lost progress: before {done}, after {back}")
        shown = (page.level() or {}).get("level")
        level_text = [t for _, n, _, t in page.tree("top") if n == "LevelText"]
        if shown != 1 or level_text != ["Level 2"]:
            raise StepFailed(f"offline reload should open level 2 (index 1); it shows index {shown}, "
                             f"title {level_text}")
        print(f"web-test: offline reload from the service worker: {level_text[0]} drawn "
              f"{offline:.2f} s after navigation, coins {back['coins']}")
        print("web-test: passed")
        return 0
    except (StepFailed, DevToolsError) as e:
        shots = args.shots or args.build
        shot = os.path.join(shots, "web-test-failure.png")
        try:
            page.screenshot(shot)
            saved = f"; the page as it was: {shot}"
        except Exception as e2:  # the browser itself may be what failed
            saved = f"; no screenshot ({e2})"
        print(f"web-test: FAILED at step '{step}': {e}{saved}", file=sys.stderr)
        print("web-test: the page's last log lines:\n  " + "\n  ".join(browser.console[-30:]),
              file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.stop()


def second_tab(browser, url):
    """Opens the game in a second tab of the same browser; returns what that tab says."""
    tab = browser.new_tab(url)
    try:
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            text = tab.evaluate("(() => { const s = document.getElementById('status');"
                                " return s && getComputedStyle(s).display !== 'none' ? s.textContent : ''; })()")
            if text and "another copy" in text:
                return text
            screen = tab.evaluate("window.lantern ? window.lantern.screen() : null")
            if screen:
                raise StepFailed(f"a second tab started a second game (screen {screen}) beside the first")
            time.sleep(0.1)
        raise StepFailed("a second tab did not say another copy is playing within 20 s; it says "
                         f"{text!r}; its log:\n  " + "\n  ".join(tab.console[-10:]))
    finally:
        tab.close()


def solve_level(page):
    """Swipes the level's open words, shortest first, until the level is done."""
    words = []
    while True:
        level = page.level()
        if not level or page.pref("EnglishNowLevel") not in (None, 0, "0"):
            return words
        open_words = sorted((w["word"] for w in level["words"] if not w.get("found")), key=len)
        if not open_words:
            return words
        if len(words) > len(level["words"]):
            raise StepFailed(f"swiped {words} and the level still lists {open_words} open")
        w = open_words[0]
        page.swipe_word(w)
        page.wait(f"{w} to be found", 10, lambda: w in found_words(page) or
                  page.pref("EnglishNowLevel") not in (None, 0, "0"))
        words.append(w)


if __name__ == "__main__":
    sys.exit(main())
