#pragma once
// The render side of the animator clips' seam (engine/anim/SpriteClipTarget.h): it writes a clip's
// sprite frames and alpha to the object's SpriteRenderer. The render system installs it in connect.

#include "engine/anim/SpriteClipTarget.h"

#include <memory>

namespace engine::render {

std::unique_ptr<anim::SpriteClipTarget> makeSpriteClipWriter();

} // namespace engine::render
