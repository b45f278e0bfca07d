"""The browser's HTTP layer (fetch() under engine::Http) against the local version server, in headless
Chromium. The server sends no CORS headers (a game server for the browser must), so this page's
Chromium runs without the same-origin checks. TALLYFERN_PROBE is the folder scripts/web puts the probe
page in; TALLYFERN_VERSION_SERVER the desktop build's server."""

import asyncio
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from browser import Browser, Page, find_chromium  # noqa: E402
from test_web import serve  # noqa: E402

PROBE = pathlib.Path(os.environ.get("TALLYFERN_PROBE", "build/web/http-probe"))
SERVER = os.environ.get("TALLYFERN_VERSION_SERVER", "build/ci/tools/version-server/tallyfern-version-server")
SAMPLES = pathlib.Path(__file__).resolve().parents[2] / "tools" / "version-server" / "samples"


@unittest.skipUnless(find_chromium(), "no chromium on PATH")
class WebHttpTest(unittest.TestCase):
    def setUp(self):
        if not (PROBE / "http_probe.wasm").exists():
            self.skipTest(f"{PROBE} holds no probe: scripts/web builds it")
        self.folder = tempfile.TemporaryDirectory(prefix="tallyfern-http-")
        build = pathlib.Path(self.folder.name) / "build.bin"
        build.write_bytes(bytes(range(256)) * 781 + bytes(64))  # 200,000 bytes, as the probe expects
        self.server = subprocess.Popen([SERVER, "--port", "0", "--reply", str(SAMPLES / "run.json"),
                                        "--build", str(build)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True)
        line = self.server.stdout.readline()
        self.assertIn("listening on http://127.0.0.1:", line)
        self.version_server = line.split("listening on ", 1)[1].strip()
        self.pages, self.address = serve(PROBE)
        self.browser = Browser(800, 600, ["--disable-web-security"])

    def tearDown(self):
        self.browser.close()
        self.pages.shutdown()
        self.pages.server_close()
        self.server.terminate()
        self.server.wait(10)
        self.server.stdout.close()
        self.folder.cleanup()

    def test_requests_downloads_and_failures(self):
        async def body():
            page = await Page.open(self.browser, f"{self.address}http-probe.html?server={self.version_server}")
            await page.wait_for_log("http: ", 60)
            return page.console

        console = asyncio.run(asyncio.wait_for(body(), 120))
        summary = next(line for line in console if line.startswith("http: "))
        self.assertEqual(summary, "http: 8 passed, 0 failed", "\n".join(console))


if __name__ == "__main__":
    unittest.main()
