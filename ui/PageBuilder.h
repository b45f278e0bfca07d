#pragma once
// PageBuilder: the small node builders that page and item templates are written with.
#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Button;
}

// Templates are code: each builds its nodes with these, so every page reads the same way.
struct PageBuilder {
    struct TextLook {
        float size = 28;
        engine::Color color{1, 1, 1, 1};
        bool bold = false;
        engine::Pivot pivot = engine::Pivot::Center;
        int depth = 0;
    };

    // A new child at (x, y) in the parent's units.
    static engine::Node& Child(engine::Node& parent, std::string name, float x, float y);
    static engine::Sprite& AddSprite(engine::Node& node, std::string_view sprite, float width, float height,
                                     engine::Sprite::Type type = engine::Sprite::Type::Simple, int depth = 0);
    // A child carrying a sprite.
    static engine::Sprite& SpriteNode(engine::Node& parent, std::string name, std::string_view sprite,
                                      float x, float y, float width, float height,
                                      engine::Sprite::Type type = engine::Sprite::Type::Simple,
                                      int depth = 0);
    // A one-line label as wide as its text.
    static engine::Label& Text(engine::Node& parent, std::string name, std::string text, float x, float y,
                               const TextLook& look);
    // A label of a fixed size that shrinks its text to fit.
    static engine::Label& FittedText(engine::Node& parent, std::string name, std::string text, float x,
                                     float y, float width, float height, const TextLook& look);
    // A child with a sliced sprite, a touch area of its size and a Button that dims it when pressed.
    static engine::Button& ButtonNode(engine::Node& parent, std::string name, std::string_view sprite,
                                      float x, float y, float width, float height, int depth = 0);
};
