#pragma once
// Draws a sprite at its object's pose, tinted by a colour whose alpha stays within 0..1, optionally
// mirrored. Its bounds are the sprite rectangle in the world.

#include "engine/core/FieldTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine::render {

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer, Renderer)

    template <class L>
    static void describeFields(L& list) {
        list.template add<&SpriteRenderer::sprite_>("sprite");
        list.template add<&SpriteRenderer::color_>("color");
        list.template add<&SpriteRenderer::flipX_>("flipX");
        list.template add<&SpriteRenderer::flipY_>("flipY");
    }
    using FieldsDeclaredBy = SpriteRenderer;

    // The sprite's name; empty draws nothing.
    const std::string& spriteName() const { return sprite_.name; }
    void setSprite(std::string name);
    // The loaded sprite, or null.
    std::shared_ptr<const Sprite> sprite() const;

    Color color() const;
    // Sets the tint; alpha is clamped to 0..1.
    void setColor(Color c);
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    Bounds bounds() const override;
    void draw(Rasterizer& target) const override;

private:
    // The sprite's world corners and bounds, worked out again only when the transform, the sprite or
    // a flip changed: bounds are asked for several times a frame and the corners once per camera.
    struct Placement {
        std::shared_ptr<const Sprite> sprite; // held, so that its address is not reused while cached
        std::uint64_t version = 0;
        bool flipX = false, flipY = false;
        Vector2 lowerLeft, lowerRight, upperLeft;
        Bounds bounds;
    };
    // The placement of the current sprite; null when there is none.
    const Placement* placement() const;
    void localRect(const Sprite& s, Vector2& min, Vector2& max) const;

    mutable Placement placed_;
    AssetName sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    mutable std::shared_ptr<const Sprite> loaded_;
};

} // namespace engine::render
