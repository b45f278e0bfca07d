#include "ui/ShaderSprite.h"

SpriteShader ShaderSprite::material() const {
    if (shaderMaterial) return *shaderMaterial;
    return greyed ? SpriteShader::Greyed : SpriteShader::Normal;
}

// The override is applied for the draw only, so the sprite's own look survives it.
void ShaderSprite::Fill(engine::DrawList& list, engine::RenderDevice* device) {
    const bool own = greyed;
    greyed = material() == SpriteShader::Greyed;
    Sprite::Fill(list, device);
    greyed = own;
}
