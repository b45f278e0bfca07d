// The page's side of the game's platform services, called from C++ (web/platform/*.cpp).
mergeInto(LibraryManager.library, {
  // The clipboard of the page: the asynchronous API, from a tap's handler (the share button's).
  tallyfern_set_clipboard: function (text) {
    const value = UTF8ToString(text);
    Module.tallyfernClipboard = value;
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch((error) => console.warn('clipboard: ' + error));
  },
});
