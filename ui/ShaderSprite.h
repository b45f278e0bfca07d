#pragma once
// ShaderSprite: a sprite that can switch to another way of being drawn and back.

#include <optional>

#include "engine/ui/Sprite.h"

// The other ways of drawing a sprite that the widget kit offers.
enum class SpriteShader { Normal, Greyed };

// The sprite is drawn the way material() says: shaderMaterial while set, otherwise its own look (the
// Sprite's `greyed` flag, left as the scene set it). The drawer rebuilds every frame and the sprite
// rasterises again on a change of look, so no panel needs refreshing. A copy starts with its own look.
class ShaderSprite : public engine::Sprite {
public:
    SpriteShader mShader = SpriteShader::Greyed;  // what UseShader switches to

    ShaderSprite() = default;
    ShaderSprite(const ShaderSprite& other) : Sprite(other), mShader(other.mShader) {}
    ~ShaderSprite() override = default;

    void UseShader() { shaderMaterial = mShader; }
    void Restore() { shaderMaterial.reset(); }
    SpriteShader material() const;

    void Fill(engine::DrawList& list, engine::RenderDevice* device) override;

private:
    std::optional<SpriteShader> shaderMaterial;  // the override; empty: the sprite's own look
};
