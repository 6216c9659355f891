/*
 * Works out where a sprite's rectangle lies in the world and hands its corners to the rasterizer.
 * Both bounds and draw go through placement, which resolves the sprite by name and refreshes the
 * cached corners when something they depend on has changed. These const methods write mutable
 * caches, so even reading calls change the object.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"

namespace engine::render {

ENGINE_REGISTER(SpriteRenderer)

void SpriteRenderer::setSprite(std::string name) {
    sprite_.name = std::move(name);
    // Dropped even when the name is unchanged, so the next sprite() asks the library again.
    loaded_.reset();
}

std::shared_ptr<const Sprite> SpriteRenderer::sprite() const {
    if (sprite_.name.empty()) return nullptr;
    // sprite_ is also listed in describeFields, so comparing names catches a change that did not
    // come through setSprite.
    if (!loaded_ || loaded_->name != sprite_.name) loaded_ = Sprites::named(sprite_.name);
    return loaded_;
}

Color SpriteRenderer::color() const {
    Color c = color_;
    c.a = math::clamp01(c.a);
    return c;
}

void SpriteRenderer::setColor(Color c) {
    c.a = math::clamp01(c.a);
    color_ = c;
}

void SpriteRenderer::localRect(const Sprite& s, Vector2& min, Vector2& max) const {
    // A sprite 2 units wide with pivot x 0.25 spans -0.5 to 1.5; flipX makes that 0.5 to -1.5, so
    // min can be greater than max.
    min = {-s.pivot.x * s.width, -s.pivot.y * s.height};
    max = {min.x + s.width, min.y + s.height};
    // Mirroring about the pivot: the edge where uv starts moves to the other side.
    if (flipX_) min.x = -min.x, max.x = -max.x;
    if (flipY_) min.y = -min.y, max.y = -max.y;
}

const SpriteRenderer::Placement* SpriteRenderer::placement() const {
    auto s = sprite();
    if (!s) return nullptr;
    const Transform& t = transform();
    const std::uint64_t version = t.version();
    if (placed_.sprite == s && placed_.version == version && placed_.flipX == flipX_ &&
        placed_.flipY == flipY_)
        return &placed_;
    Vector2 min, max;
    localRect(*s, min, max);
    worldRect(t, min, max, placed_.lowerLeft, placed_.lowerRight, placed_.upperLeft);
    placed_.bounds = rectBounds(t, min, max);
    placed_.sprite = std::move(s);
    placed_.version = version;
    placed_.flipX = flipX_;
    placed_.flipY = flipY_;
    return &placed_;
}

Bounds SpriteRenderer::bounds() const {
    const Placement* p = placement();
    return p ? p->bounds : Bounds{};
}

void SpriteRenderer::draw(Rasterizer& target) const {
    const Placement* p = placement();
    if (!p) return;
    const Sprite* s = p->sprite.get();
    const Vector2 ll = p->lowerLeft, lr = p->lowerRight, ul = p->upperLeft;
    Fragment f;
    f.tint = color();
    f.main = s->texture.get();
    f.solid = s->color;
    // Without a material, or with the default shader, the quad is drawn with no fragment function;
    // any other shader supplies its pass 0.
    if (const Material* m = drawMaterial(); m && m->shaderName() != "Sprites/Default") {
        const FragmentFunction pass = m->preparePass(0);
        target.drawQuad(ll, lr, ul, f, &pass);
    } else {
        target.drawQuad(ll, lr, ul, f);
    }
}

} // namespace engine::render
