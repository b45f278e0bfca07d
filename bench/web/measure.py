#!/usr/bin/python3
"""Measures the browser build in headless Chromium (software GL: SwiftShader, so frame rates say little
about a real GPU): the download (raw and gzip -9), the time from navigation to the first frame drawn,
frames per second on the home page and while a found word flies off, and memory. Never run by the tests.

    bench/web/measure.py [--site build/web/site] [--desktop build/ci/app/tallyfern]
"""

import argparse
import asyncio
import gzip
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "web" / "tests"))
from browser import Browser, Page  # noqa: E402
from desktop import HEIGHT, WIDTH, Reference  # noqa: E402
from test_web import read_round, serve  # noqa: E402

# Counts the frames the page draws: every frame starts with a clear of the WebGL canvas.
FRAME_COUNTER = """
window.tallyfernFrames = [];
for (const kind of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
  const clear = kind.prototype.clear;
  kind.prototype.clear = function (mask) { window.tallyfernFrames.push(performance.now()); return clear.call(this, mask); };
}
"""


def sizes(site):
    rows = []
    for name in ("tallyfern.wasm", "tallyfern.data", "tallyfern.js", "index.html", "style.css"):
        raw = (site / name).read_bytes()
        rows.append((name, len(raw), len(gzip.compress(raw, 9))))
    return rows


async def frames_in(page, seconds):
    start = await page.evaluate("window.tallyfernFrames.length")
    await asyncio.sleep(seconds)
    return (await page.evaluate("window.tallyfernFrames.length") - start) / seconds


async def measure(site, reference):
    server, address = serve(site)
    browser = Browser(WIDTH, HEIGHT)
    try:
        page = await Page.open(browser, "about:blank")
        await page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                        mobile=False)
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_COUNTER)
        await page.call("Performance.enable")
        await page.evaluate(f"location.href = '{address}?seed=7'; 0")
        await page.wait_for("window.tallyfernFrames && window.tallyfernFrames.length > 0", 60, 0.01)
        first = await page.evaluate("window.tallyfernFrames[0]")  # performance.now() counts from navigation
        ready = await page.evaluate("window.tallyfernReadyMs")
        await page.wait_for_log("TestAdNetwork:", 60)
        await asyncio.sleep(2)
        home_fps = await frames_in(page, 5)
        metrics = {m["name"]: m["value"] for m in (await page.call("Performance.getMetrics"))["metrics"]}
        wasm_heap = await page.evaluate("Module.HEAPU8 ? Module.HEAPU8.length : wasmMemory.buffer.byteLength")
        for path, settle in ((Reference.PLAY, 1.4), (Reference.GROUP, 1.4), (Reference.LEVEL, 2.0)):
            await page.tap(*reference.at(path))
            await asyncio.sleep(settle)
        await page.wait_for_log(" path = ", 10)
        cells = read_round(page.console)["words"][0]
        await page.drag([reference.at(Reference.TILE.format(cell)) for cell in cells])
        fly_fps = await frames_in(page, 1.2)
        return first, ready, home_fps, fly_fps, metrics, wasm_heap
    finally:
        browser.close()
        server.shutdown()
        server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", type=pathlib.Path, default=pathlib.Path("build/web/site"))
    parser.add_argument("--desktop", default="build/ci/app/tallyfern")
    args = parser.parse_args()
    total_raw = total_gzip = 0
    for name, raw, packed in sizes(args.site):
        print(f"{name:16} {raw:>10,} B  gzip -9 {packed:>10,} B")
        total_raw += raw
        total_gzip += packed
    print(f"{'download':16} {total_raw:>10,} B  gzip -9 {total_gzip:>10,} B")
    first, ready, home_fps, fly_fps, metrics, heap = asyncio.run(measure(args.site, Reference(args.desktop)))
    print(f"runtime ready {ready:.0f} ms, first frame {first:.0f} ms after navigation (localhost)")
    print(f"frames per second: home page {home_fps:.1f}, while a word flies off {fly_fps:.1f} (SwiftShader)")
    print(f"memory: wasm heap {heap / 2**20:.1f} MiB, JS heap used {metrics['JSHeapUsedSize'] / 2**20:.1f} MiB "
          f"of {metrics['JSHeapTotalSize'] / 2**20:.1f} MiB")


if __name__ == "__main__":
    main()
