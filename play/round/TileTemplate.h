#pragma once
// TileTemplate: the board tile the object pool copies under the key "Word".
struct TileTemplate {
    // Registers the template with engine::TemplateLibrary: once at start-up (again in tests after a reset).
    static void Register();
};
