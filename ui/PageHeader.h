#pragma once
// PageHeader: the back button and the title block the full-screen list pages share.

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

struct PageHeader {
    engine::Label& title;
    engine::Label& subtitle;

    // The round back button at the top left; the page's back key presses it. It drops in first.
    static engine::Button& BackButton(engine::Node& page);
    // The title, fitted to its width, and the line under it; both drop in first.
    static PageHeader Heading(engine::Node& page, std::string title, std::string subtitle);
};
