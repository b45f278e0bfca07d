"""A small client of Chromium's DevTools protocol for the browser build's tests: starts headless Chromium
on a new profile, opens pages, evaluates script, sends mouse, touch and text input, takes screenshots.
Needs Debian's python3-websockets (run with /usr/bin/python3)."""

import asyncio
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websockets

FLAGS = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--remote-debugging-port=0"]


def find_chromium():
    for name in (os.environ.get("TALLYFERN_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    """One Chromium process with its own profile; close() ends it and deletes the profile."""

    def __init__(self, width=540, height=960, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="tallyfern-chromium-")
        flags = FLAGS + [f"--window-size={width},{height}", f"--user-data-dir={self.profile}", *extra_flags]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root without it
        self.process = subprocess.Popen([find_chromium(), *flags, "about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.port = self._read_port()

    def _read_port(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if "DevTools listening on ws://" in line:
                return int(line.split("ws://")[1].split("/")[0].split(":")[1])
            if not line and self.process.poll() is not None:
                break
        raise RuntimeError("chromium did not start its DevTools server")

    def new_tab(self, url="about:blank"):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?{url}", method="PUT")
        with urllib.request.urlopen(request) as reply:
            return json.load(reply)["webSocketDebuggerUrl"]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, driven over its DevTools web socket."""

    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.console = []
        self.events = []

    @classmethod
    async def open(cls, browser, url):
        page = cls(await websockets.connect(browser.new_tab("about:blank"), max_size=64 * 1024 * 1024))
        await page.call("Runtime.enable")
        await page.call("Page.enable")
        page.navigated = time.monotonic()
        await page.call("Page.navigate", url=url)
        return page

    async def reload(self):
        """Loads the page again; the console starts afresh."""
        self.console.clear()
        self.navigated = time.monotonic()
        await self.call("Page.reload")

    async def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        await self.socket.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(await self.socket.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._note(message)

    def _note(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]))
        elif "method" in message:
            self.events.append(message)

    # What Chromium answers an evaluation sent to a document that a reload is replacing.
    NAVIGATING = ("Inspected target navigated or closed", "Cannot find context with specified id")

    async def evaluate(self, expression, attempts=50):
        for attempt in range(attempts):
            try:
                result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                         awaitPromise=True)
                break
            except RuntimeError as error:
                # The new document answers once it is there; what the tests evaluate can be sent twice.
                if attempt + 1 == attempts or not any(text in str(error) for text in self.NAVIGATING):
                    raise
                await asyncio.sleep(0.1)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    async def wait_for(self, expression, timeout=30, interval=0.1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = await self.evaluate(expression)
            if value:
                return value
            await asyncio.sleep(interval)
        raise TimeoutError(f"waited {timeout} s for {expression}; console: {self.console[-20:]}")

    async def wait_for_log(self, text, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in line for line in self.console):
                return next(line for line in self.console if text in line)
            await self.evaluate("0")  # lets the console events in
            await asyncio.sleep(0.1)
        raise TimeoutError(f"no log line with {text!r}; console: {self.console[-20:]}")

    async def screenshot(self, path):
        data = await self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as file:
            file.write(base64.b64decode(data["data"]))

    # Pointer input in CSS pixels. A move comes first, as from a real mouse: SDL takes a press's position
    # from the last motion.
    async def mouse(self, kind, x, y, buttons=0):
        await self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left" if kind != "mouseMoved" or buttons else "none",
                        buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    async def tap(self, x, y, frames=3):
        await self.mouse("mouseMoved", x, y)
        await self.mouse("mousePressed", x, y, 1)
        await self.frames(frames)
        await self.mouse("mouseReleased", x, y, 0)
        await self.frames(frames)

    async def drag(self, points, steps=6):
        (x, y), rest = points[0], points[1:]
        await self.mouse("mouseMoved", x, y)
        await self.mouse("mousePressed", x, y, 1)
        await self.frames(2)
        for nx, ny in rest:
            for step in range(1, steps + 1):
                await self.mouse("mouseMoved", x + (nx - x) * step / steps, y + (ny - y) * step / steps, 1)
                await self.frames(1)
            x, y = nx, ny
        await self.mouse("mouseReleased", x, y, 0)
        await self.frames(2)

    async def touch_drag(self, points, steps=6):
        """One finger down on the first point, through the others, up on the last."""
        async def send(kind, x, y):
            touching = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
            await self.call("Input.dispatchTouchEvent", type=kind, touchPoints=touching)
            await self.frames(1)

        (x, y), rest = points[0], points[1:]
        await send("touchStart", x, y)
        for nx, ny in rest:
            for step in range(1, steps + 1):
                await send("touchMove", x + (nx - x) * step / steps, y + (ny - y) * step / steps)
            x, y = nx, ny
        await send("touchEnd", x, y)

    async def frames(self, count=1):
        """Waits for `count` animation frames of the page."""
        await self.evaluate(f"new Promise(r => {{ let n = {count}; const f = () => --n ? requestAnimationFrame(f) : r(); requestAnimationFrame(f); }})")

    async def crash(self):
        """Kills the tab's renderer: no unload, no pagehide, nothing more runs."""
        try:
            await asyncio.wait_for(self.call("Page.crash"), 5)
        except (asyncio.TimeoutError, websockets.ConnectionClosed, RuntimeError):
            pass  # the reply may never come: the page is gone
        await self.socket.close()

    async def close(self):
        """Closes the tab itself, as a player would."""
        await self.call("Page.close")
        await self.socket.close()
