/*
 * Passes a clip's sprite name and alpha on to the animated object's SpriteRenderer, returning
 * false when the object has none. The renderer is looked up on each call, so the writer keeps no
 * pointer to it.
 */
#include "engine/render/SpriteClipWriter.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::render {

namespace {

class SpriteClipWriter : public anim::SpriteClipTarget {
public:
    bool setSprite(GameObject& object, const std::string& sprite) override {
        SpriteRenderer* r = object.getComponent<SpriteRenderer>();
        if (!r) return false;
        r->setSprite(sprite);
        return true;
    }
    bool setAlpha(GameObject& object, float alpha) override {
        SpriteRenderer* r = object.getComponent<SpriteRenderer>();
        if (!r) return false;
        // Only alpha is replaced, so the tint's red, green and blue survive.
        Color c = r->color();
        c.a = alpha;
        r->setColor(c);
        return true;
    }
};

} // namespace

std::unique_ptr<anim::SpriteClipTarget> makeSpriteClipWriter() {
    return std::make_unique<SpriteClipWriter>();
}

} // namespace engine::render
