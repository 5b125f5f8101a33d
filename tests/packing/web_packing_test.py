#!/usr/bin/env python3
"""Checks scripts/web-assets (the page's assets, packed smaller) and scripts/web-size (the page's
download against its budget) on small fixtures made here.

Usage: tests/packing/web_packing_test.py SOURCE_DIR
Exits 77 (skipped) when the packing tools scripts/setup --web installs are missing."""
import array
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import types
import wave
import zlib
from pathlib import Path

SOURCE = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
PACK = SOURCE / "scripts" / "web-assets"
SIZE = SOURCE / "scripts" / "web-size"
FONT = SOURCE / "assets" / "Resources" / "Fonts" / "Lato-Regular.ttf"


def load_packer():
    # The packer is a script without a .py ending: its source is run as a module of its own.
    module = types.ModuleType("web_assets")
    module.__file__ = str(PACK)
    exec(compile(PACK.read_text(), str(PACK), "exec"), module.__dict__)
    return module


packer = load_packer()
FONT_PYTHON = packer.font_python()


def write_wav(path, seconds=0.2, rate=22050):
    samples = array.array("h", (int(8000 * math.sin(2 * math.pi * 440 * i / rate) *
                                    math.exp(-3 * i / rate)) for i in range(int(seconds * rate))))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(samples.tobytes())
    return samples.tobytes()


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def write_png(path, width=96, height=64):
    """An RGBA gradient stored without compression, so a lossless recompression must shrink it."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row += bytes([x * 255 // width, y * 255 // height, (x ^ y) & 0xFF, 255 if x % 7 else 128])
        rows.append(bytes(row))
    raw = b"".join(rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
                     png_chunk(b"IDAT", zlib.compress(raw, 0)) + png_chunk(b"IEND", b""))


def png_pixels(path):
    """(width, height, colour type, unfiltered scanlines) of an 8-bit PNG without interlacing."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0, (depth, interlace)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    out, prior = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prior[i]
            c = prior[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        out.append(bytes(line))
        prior = line
    pixels = b"".join(out)
    if colour == 3:  # a palette: compare the colours, not the indices
        pixels = b"".join(palette[i * 3:i * 3 + 3] for i in pixels)
        colour = 2
    return width, height, colour, pixels


def font_facts(path):
    """The character map, table names and the outline of "A" of a font, read with fontTools."""
    script = ("import json, sys\nfrom fontTools.ttLib import TTFont\n"
              "f = TTFont(sys.argv[1])\ng = f.getGlyphSet()\n"
              "from fontTools.pens.recordingPen import RecordingPen\n"
              "p = RecordingPen(); g[f.getBestCmap()[65]].draw(p)\n"
              "kern = sum(len(t.kernTable) for t in f['kern'].kernTables) if 'kern' in f else 0\n"
              "print(json.dumps({'cmap': sorted(f.getBestCmap()), 'tables': sorted(f.keys()),"
              " 'A': repr(p.value), 'kern': kern, 'names': len(f['name'].names)}))\n")
    done = subprocess.run([FONT_PYTHON, "-c", script, str(path)], capture_output=True, text=True,
                          check=True)
    return json.loads(done.stdout)


class PackingTest(unittest.TestCase):
    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="web-packing-"))
        self.src = self.tmp / "Resources"
        self.out = self.tmp / "packed" / "Resources"
        self.cache = self.tmp / "cache"
        (self.src / "Sounds").mkdir(parents=True)
        (self.src / "Sprite").mkdir()
        (self.src / "Fonts").mkdir()
        (self.src / "Prefabs").mkdir()
        self.pcm = write_wav(self.src / "Sounds" / "click.wav")
        write_png(self.src / "Sprite" / "gradient.png")
        # A panel whose text uses letters outside the kept ranges (Greek, Cyrillic).
        (self.src / "Prefabs" / "panel.json").write_text(
            json.dumps({"text": "Ω Ж", "font": "Fonts/Lato-Regular"}, ensure_ascii=False), "utf-8")
        (self.src / "Sprite" / "README.md").write_text("notes for developers\n")
        (self.src / "level.zip").write_bytes(b"PK\x05\x06" + bytes(18))

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def pack(self, env=None):
        return subprocess.run([sys.executable, str(PACK), str(self.src), str(self.out),
                               "--cache", str(self.cache), "--jobs", "2"],
                              capture_output=True, text=True, env=env)

    def test_every_kind_is_packed_smaller_and_the_same(self):
        shutil.copy(FONT, self.src / "Fonts" / "Lato-Regular.ttf")
        done = self.pack()
        self.assertEqual(done.returncode, 0, done.stderr)
        files = sorted(str(p.relative_to(self.out)) for p in self.out.rglob("*") if p.is_file())
        self.assertEqual(files, ["Fonts/Lato-Regular.ttf", "Prefabs/panel.json", "Sounds/click.flac",
                                 "Sprite/gradient.png", "level.zip"])
        # Sounds: FLAC that decodes to the very samples of the WAV.
        decoded = subprocess.run(["flac", "-d", "-c", "-s", "--force-raw-format", "--endian=little",
                                  "--sign=signed", str(self.out / "Sounds" / "click.flac")],
                                 capture_output=True, check=True).stdout
        self.assertEqual(decoded, self.pcm)
        # Pictures: fewer bytes, the same pixels.
        packed_png = self.out / "Sprite" / "gradient.png"
        self.assertLess(packed_png.stat().st_size, (self.src / "Sprite" / "gradient.png").stat().st_size)
        w, h, colour, pixels = png_pixels(self.src / "Sprite" / "gradient.png")
        pw, ph, pcolour, ppixels = png_pixels(packed_png)
        self.assertEqual((pw, ph, pcolour), (w, h, colour))
        self.assertEqual(ppixels, pixels)
        # Fonts: the Latin letters and the panel's own letters stay, other scripts go; the
        # outlines, the kerning table and the name records (the licence among them) are kept.
        original, packed = font_facts(FONT), font_facts(self.out / "Fonts" / "Lato-Regular.ttf")
        self.assertLess((self.out / "Fonts" / "Lato-Regular.ttf").stat().st_size, FONT.stat().st_size // 2)
        kept = set(packed["cmap"])
        for char in "Aaz€é—…→×ẞŁ" + "ΩЖ":
            self.assertIn(ord(char), kept, char)
        for char in "αжỹ":  # Greek, Cyrillic and Vietnamese letters no text uses
            self.assertIn(ord(char), original["cmap"], char)
            self.assertNotIn(ord(char), kept, char)
        self.assertEqual(packed["A"], original["A"])
        self.assertGreater(packed["kern"], 0)
        self.assertEqual(packed["names"], original["names"])
        self.assertEqual(set(original["tables"]) - set(packed["tables"]) - {"FFTM"}, set())
        # Everything else as it was.
        for rel in ("Prefabs/panel.json", "level.zip"):
            self.assertEqual((self.out / rel).read_bytes(), (self.src / rel).read_bytes(), rel)

    def test_a_second_run_changes_nothing_and_removed_assets_go(self):
        self.assertEqual(self.pack().returncode, 0)
        stamp = (self.out / "Sounds" / "click.flac").stat().st_mtime_ns
        cached = sorted(p.name for p in self.cache.iterdir())
        done = self.pack()
        self.assertIn("(0 changed)", done.stderr)
        self.assertEqual((self.out / "Sounds" / "click.flac").stat().st_mtime_ns, stamp)
        self.assertEqual(sorted(p.name for p in self.cache.iterdir()), cached)
        (self.src / "Sprite" / "gradient.png").unlink()
        (self.out / "Sprite" / "left-over.png").write_bytes(b"old")
        done = self.pack()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertFalse((self.out / "Sprite").exists())

    def test_a_missing_tool_copies_its_files_as_they_are(self):
        env = dict(os.environ, PATH=str(self.tmp / "no-tools"))
        done = self.pack(env)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("flac is missing", done.stderr)
        self.assertIn("zopflipng (zopfli) is missing", done.stderr)
        self.assertEqual((self.out / "Sounds" / "click.wav").read_bytes(),
                         (self.src / "Sounds" / "click.wav").read_bytes())
        self.assertFalse((self.out / "Sounds" / "click.flac").exists())

    def test_a_cached_result_is_reused_only_for_the_same_input(self):
        self.assertEqual(self.pack().returncode, 0)
        first = (self.out / "Sounds" / "click.flac").read_bytes()
        # Results unused for a month go; one still in use stays, however old.
        month_ago = time.time() - 40 * 86400
        in_use = sorted(self.cache.iterdir())
        unused = self.cache / "sound-0123456789abcdef.flac"
        unused.write_bytes(b"fLaC")
        for path in in_use + [unused]:
            os.utime(path, (month_ago, month_ago))
        self.assertEqual(self.pack().returncode, 0)
        self.assertFalse(unused.exists())
        self.assertEqual(sorted(self.cache.iterdir()), in_use)
        pcm = write_wav(self.src / "Sounds" / "click.wav", seconds=0.3)
        self.assertEqual(self.pack().returncode, 0)
        second = (self.out / "Sounds" / "click.flac").read_bytes()
        self.assertNotEqual(first, second)
        decoded = subprocess.run(["flac", "-d", "-c", "-s", "--force-raw-format", "--endian=little",
                                  "--sign=signed", str(self.out / "Sounds" / "click.flac")],
                                 capture_output=True, check=True).stdout
        self.assertEqual(decoded, pcm)


class SizeTest(unittest.TestCase):
    def test_budget_cases(self):
        with tempfile.TemporaryDirectory(prefix="web-size-") as tmp:
            build = Path(tmp)
            for name in ("lantern-letters.wasm", "lantern-letters.data", "lantern-letters.js"):
                (build / name).write_bytes(os.urandom(3000))  # random bytes do not compress
            cases = [(100_000, 0, "of 100000 bytes"), (5_000, 1, "over its budget of 5000")]
            for budget, status, words in cases:
                done = subprocess.run([sys.executable, str(SIZE), str(build), "--budget", str(budget)],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, status, done.stdout + done.stderr)
                self.assertIn(words, done.stdout + done.stderr)
                self.assertIn("lantern-letters.data", done.stdout)
            (build / "lantern-letters.data").unlink()
            done = subprocess.run([sys.executable, str(SIZE), str(build)], capture_output=True, text=True)
            self.assertEqual(done.returncode, 2)
            self.assertIn("lantern-letters.data is missing", done.stderr)


if __name__ == "__main__":
    missing = [name for name, ok in (("flac", shutil.which("flac")),
                                     ("zopflipng", shutil.which("zopflipng")),
                                     ("fontTools (python3-fonttools)", FONT_PYTHON)) if not ok]
    if missing:
        print(f"skipped: {', '.join(missing)} missing (scripts/setup --web installs them)")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], "-v"])
