#pragma once
// How a sprite animator's clips reach the sprite renderer of their object, which lives in the render
// module (anim may not include render): the render system installs one on the anim system in connect.
// Without it clips still drive scale and active flags; sprite frames and alpha find no renderer.

#include <string>

namespace engine {
class GameObject;
}

namespace engine::anim {

class SpriteClipTarget {
public:
    virtual ~SpriteClipTarget() = default;
    // Shows the sprite of that name on the object's sprite renderer; false when it has none.
    virtual bool setSprite(GameObject& object, const std::string& sprite) = 0;
    // Sets the alpha of the object's sprite renderer's colour; false when it has none.
    virtual bool setAlpha(GameObject& object, float alpha) = 0;
};

} // namespace engine::anim
