#pragma once
// GamePageTemplate: the "GamePage" page: the round controller, the board area, the title and the buttons.
struct GamePageTemplate {
    // Registers the page, and the tile it lays out, with engine::TemplateLibrary.
    static void Register();
};
