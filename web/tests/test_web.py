"""End-to-end tests of the browser build in headless Chromium (software GL through SwiftShader), driven
over the DevTools protocol. scripts/test runs them after scripts/web, with
TALLYFERN_SITE (build/web/site) and TALLYFERN_DESKTOP (the desktop binary, the reference) set."""

import asyncio
import functools
import http.server
import json
import os
import pathlib
import shutil
import sqlite3
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from browser import Browser, Page, find_chromium  # noqa: E402
from desktop import HEIGHT, WIDTH, Reference  # noqa: E402
from pictures import compare  # noqa: E402

SITE = pathlib.Path(os.environ.get("TALLYFERN_SITE", "build/web/site"))
DESKTOP = os.environ.get("TALLYFERN_DESKTOP", "build/ci/app/tallyfern")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """A static server on a free port of 127.0.0.1, in a thread; returns (server, base address)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def run(coroutine):
    return asyncio.run(asyncio.wait_for(coroutine, 240))


@unittest.skipUnless(find_chromium(), "no chromium on PATH")
class WebGameTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (SITE / "tallyfern.wasm").exists():
            raise unittest.SkipTest(f"{SITE} holds no build: scripts/web makes it")
        cls.server, cls.address = serve(SITE)
        cls.reference = Reference(DESKTOP)
        cls.pictures = SITE.parent / "test-pictures"  # what the tests saw, to look at when one fails
        cls.pictures.mkdir(exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.reference.folder, ignore_errors=True)

    def setUp(self):
        self.browser = Browser(WIDTH, HEIGHT)

    def tearDown(self):
        self.browser.close()

    async def open(self, query="?seed=7"):
        page = await Page.open(self.browser, self.address + query)
        await page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                        mobile=False)
        await page.wait_for_log("TestAdNetwork:", 60)  # the home page is up
        return page

    async def tap(self, page, path, settle=1.4):
        await page.tap(*self.reference.at(path))
        await asyncio.sleep(settle)

    async def tap_to(self, page, path, screen, timeout=30):
        """Taps the node until the page looks like the desktop's picture of the screen it leads to: the
        frames come as fast as the machine allows, so a fixed wait may tap a page still sliding in."""
        shot = self.pictures / f"{screen}.png"
        deadline = asyncio.get_running_loop().time() + timeout
        while True:
            await page.tap(*self.reference.at(path))
            for _ in range(6):
                await asyncio.sleep(0.5)
                await page.screenshot(shot)
                difference = compare(shot, self.reference.pictures[screen])
                if difference.mean < 8:
                    return
            if asyncio.get_running_loop().time() > deadline:
                raise AssertionError(f"tapping {path} did not lead to the {screen} screen: {difference}")

    async def stored(self, page):
        """The preference store as the page holds it, read with the desktop's SQLite."""
        data = await page.evaluate("Array.from(Module.FS.readFile('/data/prefs.db'))")
        wal = await page.evaluate("Module.FS.analyzePath('/data/prefs.db-wal').exists ? "
                                  "Array.from(Module.FS.readFile('/data/prefs.db-wal')) : []")
        with tempfile.TemporaryDirectory(prefix="tallyfern-prefs-") as folder:
            database = pathlib.Path(folder) / "prefs.db"
            database.write_bytes(bytes(data))
            if wal:
                database.with_name("prefs.db-wal").write_bytes(bytes(wal))
            db = sqlite3.connect(database)
            try:
                return dict(db.execute("SELECT key, value FROM kv"))
            finally:
                db.close()

    def test_home_page_is_drawn_as_on_the_desktop(self):
        async def body():
            page = await self.open()
            shot = self.pictures / "home.png"
            best = None
            for _ in range(20):  # until its opening animation has played, as slowly as the machine draws
                await asyncio.sleep(0.5)
                await page.screenshot(shot)
                difference = compare(shot, self.reference.home_png)
                best = difference if best is None or difference.mean < best.mean else best
                if difference.mean < 5.5 and difference.far_off < 0.035:
                    break
            return best

        difference = run(body())
        # The page draws bold as synthetic bold from its one face and smooths text a little differently
        # (measured: mean 4.1, 2.4 % far off); without the play button it is 6.8 and 5.0 %.
        self.assertLess(difference.mean, 5.5, difference)
        self.assertLess(difference.far_off, 0.035, difference)

    def test_a_level_played_by_drags_is_kept_with_a_typed_name_across_a_reload(self):
        async def body():
            page = await self.open()
            await self.tap_to(page, Reference.PLAY, "stages")
            await self.tap_to(page, Reference.GROUP, "levels")
            await self.tap_to(page, Reference.LEVEL, "game")
            await page.wait_for_log(" path = ", 10)
            round_ = read_round(page.console)
            # The mouse for all words but the last, a finger for that one.
            for number, cells in enumerate(round_["words"]):
                points = [self.reference.at(Reference.TILE.format(cell)) for cell in cells]
                if number + 1 < len(round_["words"]):
                    await page.drag(points)
                else:
                    await page.touch_drag(points)
                await asyncio.sleep(1.6)
            await asyncio.sleep(1.5)
            await page.screenshot(self.pictures / "complete.png")
            played = await self.stored(page)

            await page.reload()
            await page.wait_for_log("TestAdNetwork:", 60)
            after_reload = await self.stored(page)
            self.assertEqual(after_reload.get("player_data"), played.get("player_data"),
                             [line for line in page.console if " W " in line or " E " in line])
            await self.tap(page, Reference.SETTINGS, 1.0)
            await self.tap(page, Reference.NAME, 0.5)
            # Text committed the way an input method commits it, then Enter.
            await page.call("Input.insertText", text="小明")
            await page.evaluate("window.saves = 0; Module.onDataSaved = () => window.saves++; 0")
            await page.call("Input.dispatchKeyEvent", type="rawKeyDown", windowsVirtualKeyCode=13, key="Enter",
                            code="Enter")
            await page.call("Input.dispatchKeyEvent", type="keyUp", windowsVirtualKeyCode=13, key="Enter",
                            code="Enter")
            # Saved as it happens, with no timer and no closing tab to set it off: once that save is done the
            # tab's renderer dies, with no chance to save anything on the way out.
            await page.wait_for("window.saves > 0", 10, 0.01)
            await page.crash()
            page = await Page.open(self.browser, self.address + "?seed=7")
            await page.wait_for_log("TestAdNetwork:", 60)
            return round_, played, await self.stored(page)

        round_, played, reloaded = run(body())
        self.assertIn("player_data", played)
        progress = json.loads(played["player_data"])
        # The first group of the first stage has its first level flagged as done.
        self.assertTrue(progress["stage_progress"]["1"]["category_progress"]["0"], progress)
        self.assertEqual(json.loads(reloaded.get("player_data", "null")), progress, reloaded)
        self.assertEqual(reloaded.get("user_name"), "小明")

    def test_sound_starts_with_the_first_tap(self):
        async def body():
            page = await self.open()
            before = await page.evaluate("Module.SDL2.audioContext.state")
            await page.tap(20, 20)
            await page.frames(3)
            return before, await page.evaluate("Module.SDL2.audioContext.state")

        self.assertEqual(run(body()), ("suspended", "running"))

    def test_a_second_tab_says_another_copy_is_open(self):
        async def body():
            first = await self.open()
            second = await Page.open(self.browser, self.address)
            await second.wait_for("document.getElementById('another-copy') && "
                                  "!document.getElementById('another-copy').classList.contains('hidden')", 30)
            booted = any("booted" in line for line in second.console)
            await first.close()
            # Once the first tab has gone, the second starts the game itself.
            await second.wait_for_log("booted", 60)
            return booted

        self.assertFalse(run(body()), "the second tab started the game while the first held the data")


def read_round(console):
    """The round's words as board cells, from the log lines the round writes when it starts."""
    answer = next(line for line in reversed(console) if " answer (" in line)
    path = next(line for line in reversed(console) if " path = " in line)
    question = next(line for line in reversed(console) if " question (" in line)
    board = question.split(" question (", 1)[1].rsplit(")", 1)[0]
    words = answer.split(" answer (", 1)[1].rsplit(")", 1)[0].split()
    keys = path.split(" path = ", 1)[1].split()
    columns = round(len(board) ** 0.5)
    cells = [int(k.split("_")[1]) * columns + int(k.split("_")[0]) for k in keys]
    grouped, start = [], 0
    for word in words:
        grouped.append(cells[start:start + len(word)])
        start += len(word)
    return {"board": board, "words": grouped}


if __name__ == "__main__":
    unittest.main()
