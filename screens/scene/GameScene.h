#pragma once
// GameScene: the game's one scene below the UI root: every page template, the root page with the game's
// transitions, the frame and the tutorial canvas.

namespace engine {
class Node;
}
class MyPage;

struct GameScene {
    // The whole game; its root page switches to the home page on its first frame.
    static void Build(engine::Node& uiRoot);
    // The root page "Pages" below the UI root, with the game's transitions (switches slide, pop-ups
    // scale, slide-ins come down from the top) and no pages yet; demos build on it.
    static MyPage& BuildPages(engine::Node& uiRoot);
    // Every page template of the game.
    static void RegisterTemplates();
};
