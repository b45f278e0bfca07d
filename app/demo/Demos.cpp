/*
 * Maps a demo's name to the function that builds it through one constant table, which the name
 * check, the list for messages and the build all read. A new demo needs just a row there.
 */
#include "app/demo/Demos.h"

#include "app/demo/GameDemo.h"
#include "app/demo/PageDemo.h"
#include "app/demo/WidgetGallery.h"

namespace {
struct Demo {
    std::string_view name;
    void (*build)(engine::Node& uiRoot, const DemoSettings& settings);
};
// Captureless lambdas drop the settings for builders that take none, so each row fits the same
// function pointer.
constexpr Demo kDemos[] = {
    {"widgets", [](engine::Node& uiRoot, const DemoSettings&) { BuildWidgetGallery(uiRoot); }},
    {"pages", [](engine::Node& uiRoot, const DemoSettings&) { BuildPageDemo(uiRoot); }},
    {"game", BuildGameDemo},
    {"challenge", BuildChallengeDemo},
    {"word", BuildWordDemo},
};
}  // namespace

bool IsDemo(std::string_view name) {
    for (const Demo& demo : kDemos)
        if (demo.name == name) return true;
    return false;
}

std::string DemoList() {
    std::string list;
    for (const Demo& demo : kDemos) list += (list.empty() ? "" : ", ") + std::string(demo.name);
    return list;
}

void BuildDemo(std::string_view name, engine::Node& uiRoot, const DemoSettings& settings) {
    for (const Demo& demo : kDemos)
        if (demo.name == name) demo.build(uiRoot, settings);
}
