#!/usr/bin/env python3
"""Pictures of the browser build in headless Chromium for the README: the level screen on a phone
(390 x 844 CSS pixels, touch, pixel ratio 2) and in a laptop's window (1280 x 800), each from a
fresh profile, written as docs/screenshots/web_level_WxH.png.

Usage: tests/web/web_screenshots.py [BUILD_DIR] [--out DIR]"""
import argparse
import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402
from web_test import PAGE_FILES, Page, Server, StepFailed  # noqa: E402

SIZES = [  # width, height, pixel ratio, a phone
    (390, 844, 2, True),
    (1280, 800, 1, False),
]


def shoot(server, width, height, ratio, phone, out):
    browser = Browser(width, height)
    page = Page(browser, "")
    try:
        browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=ratio, mobile=phone)
        if phone:
            browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=f"http://127.0.0.1:{server.port}/?start=Game_0")
        page.wait("the level screen", 30, lambda: page.screen() == "Game_0")
        page.wait("the wheel at rest", 10, lambda: (page.level() or {}).get("resting"))
        time.sleep(2.5)  # the guide's hand halfway along its first stroke
        data = browser.call("Page.captureScreenshot", format="png")["data"]
        path = os.path.join(out, f"web_level_{width}x{height}.png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"web-screenshots: {path}")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-web")
    parser.add_argument("--out", default="docs/screenshots")
    args = parser.parse_args()
    for name in PAGE_FILES:
        if not os.path.isfile(os.path.join(args.build, name)):
            print(f"web-screenshots: {args.build}/{name} is missing; run make web", file=sys.stderr)
            return 2
    os.makedirs(args.out, exist_ok=True)
    server = Server(args.build, 0)
    try:
        for size in SIZES:
            shoot(server, *size, args.out)
        return 0
    except (StepFailed, DevToolsError) as e:
        print(f"web-screenshots: {e}", file=sys.stderr)
        return 1
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
