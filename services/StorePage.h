#pragma once
// StorePage: what the app reads on its own page in the Android app store: the newest published version
// and its release notes.

#include <string>
#include <string_view>

struct StorePage {
    std::string version;   // trimmed; empty when the page names none
    std::string whatsNew;  // every release note followed by a line feed; empty when there are none

    // The version is the first match of <div class="content" itemprop="softwareVersion">(.+?)</div>, the
    // notes are every match of <div class="recent-change">(.+?)</div>: each capture is the shortest run of
    // at least one character, not crossing a line end, before the closing tag. Any text can be read.
    static StorePage Read(std::string_view page);
};
