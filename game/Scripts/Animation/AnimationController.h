#pragma once
// How code drives a character's animation, whichever runtime shows it: callers look it up on the
// character's object or its children.

#include "game/Scripts/Animation/Direction.h"

#include <functional>
#include <string>

namespace Veskal {

class AnimationController {
public:
    virtual ~AnimationController() = default;
    // Asks for a looping state by animation name.
    virtual void SetState(const std::string& state) = 0;
    // Asks for `state` played `_playTime` times, then `_endState`, then `func`.
    virtual void SetState(const std::string& state, int _playTime, const std::string& _endState,
                          std::function<void()> func) = 0;
    // Faces left or right.
    virtual void SetDir(Direction dir) = 0;
    // Shows or hides the character's skeleton.
    virtual void SetVisible(bool visible) = 0;
};

} // namespace Veskal
