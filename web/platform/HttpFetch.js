// The page's side of engine::Http (HttpFetch.cpp): fetch() with an AbortController.
mergeInto(LibraryManager.library, {
  // One GET with fetch(): the body read as it arrives, so a reply over `maxBytes` (0: no cap) is cut off
  // at once; `totalMs` bounds the whole request, `connectMs` the wait for the headers, `stallMs` (0: none)
  // the time without a byte. Reports to tallyfern_http_progress / tallyfern_http_finished (HttpFetch.cpp).
  tallyfern_http_start__deps: ['malloc', 'free'],
  tallyfern_http_start: function (url, maxBytes, totalMs, connectMs, stallMs, handle) {
    const transfers = Module.tallyfernTransfers || (Module.tallyfernTransfers = new Map());
    const id = (Module.tallyfernLastTransfer = (Module.tallyfernLastTransfer || 0) + 1);
    const address = UTF8ToString(url);
    const controller = new AbortController();
    let reason = null;
    const stop = (why) => { if (!reason) { reason = why; controller.abort(); } };
    const timers = [];
    const after = (ms, why) => { if (ms > 0) timers.push(setTimeout(() => stop(why), ms)); };
    let host = address;
    try { host = new URL(address).host; } catch (error) {}
    after(totalMs, 'timed out after ' + totalMs / 1000 + ' s waiting for ' + host);
    const connectTimer = connectMs > 0 ? setTimeout(() => stop('timed out connecting to ' + host), connectMs) : 0;
    let stallTimer = 0;
    const stalled = () => {
      if (!stallMs) return;
      clearTimeout(stallTimer);
      stallTimer = setTimeout(() => stop('the transfer from ' + host + ' stalled'), stallMs);
    };
    const finish = (status, bytes, error) => {
      timers.forEach(clearTimeout);
      clearTimeout(connectTimer);
      clearTimeout(stallTimer);
      if (!transfers.delete(id)) return;  // aborted by the game: nobody waits for it
      const body = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, body);
      const text = error === null ? 0 : allocateUTF8(error);
      _tallyfern_http_finished(handle, status, body, bytes.length, text);
      _free(body);
      if (text) _free(text);
    };
    transfers.set(id, controller);
    (async () => {
      let status = 0;
      try {
        stalled();
        const response = await fetch(address, { signal: controller.signal, cache: 'no-store' });
        clearTimeout(connectTimer);
        status = response.status;
        const size = Number(response.headers.get('Content-Length')) || 0;
        const reader = response.body.getReader();
        const chunks = [];
        let received = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          stalled();
          received += value.length;
          if (maxBytes > 0 && received > maxBytes) {
            reason = 'the reply from ' + host + ' is larger than ' + maxBytes + ' bytes';
            controller.abort();
            throw new Error(reason);
          }
          chunks.push(value);
          if (size > 0 && transfers.has(id)) _tallyfern_http_progress(handle, Math.min(1, received / size));
        }
        const bytes = new Uint8Array(received);
        let offset = 0;
        for (const chunk of chunks) { bytes.set(chunk, offset); offset += chunk.length; }
        finish(status, bytes, null);
      } catch (error) {
        const why = reason || (status ? 'the connection to ' + host + ' broke off' : 'cannot connect to ' + host);
        finish(reason && reason.startsWith('the reply') ? status : 0, new Uint8Array(0), why);
      }
    })();
    return id;
  },

  tallyfern_http_abort: function (id) {
    const transfers = Module.tallyfernTransfers;
    const controller = transfers && transfers.get(id);
    if (!controller) return;
    transfers.delete(id);
    controller.abort();
  },
});
