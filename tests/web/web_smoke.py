#!/usr/bin/env python3
"""Opens the browser build in headless Chromium at a phone's size and checks that the game starts:
the page loads its program and data, the game's log reaches its first frame, nothing stops it.
Serves build-web/ itself on a free loopback port. Prints the game's log on failure.

Usage: tests/web/web_smoke.py [BUILD_DIR] [--seconds N]"""
import argparse
import functools
import http.server
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    for name in ("index.html", "lantern-letters.js", "lantern-letters.wasm", "lantern-letters.data", "sw.js"):
        if not os.path.isfile(os.path.join(args.build, name)):
            print(f"web-smoke: {args.build}/{name} is missing; run make web", file=sys.stderr)
            return 2
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=args.build))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Browser(390, 844)
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        began = time.monotonic()
        browser.call("Page.navigate", url=url)
        deadline = began + args.seconds
        while time.monotonic() < deadline:
            browser.evaluate("1")  # collects the console lines that arrived meanwhile
            log = "\n".join(browser.console)
            if "stopped by an unexpected error" in log or "exception:" in log:
                break
            if "[App]: first frame after" in log:
                print(f"web-smoke: first frame {time.monotonic() - began:.2f} s after navigation")
                return 0
            time.sleep(0.1)
        print("web-smoke: the game did not reach its first frame; its log:\n  " +
              "\n  ".join(browser.console[-40:]), file=sys.stderr)
        return 1
    except DevToolsError as e:
        print(f"web-smoke: {e}", file=sys.stderr)
        return 1
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
