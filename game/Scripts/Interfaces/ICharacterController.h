/*
 * An abstract set of calls through which a caller can turn, shift or place a character and start a
 * named action with a completion callback, without including the implementing class.
 */
#pragma once
// What world objects may ask of the boy; implemented by PlayerController alone.

#include "engine/core/Math.h"
#include "game/Scripts/Animation/Direction.h"

#include <functional>
#include <string>

namespace engine {
// Declarations are enough here, since the interface passes game objects only by pointer.
class GameObject;
class Transform;
} // namespace engine

namespace Veskal {

class ICharacterController {
public:
    // Virtual, so deleting through this interface runs the implementation's destructor.
    virtual ~ICharacterController() = default;
    virtual void SetDir(Direction dir) = 0;
    virtual void ShiftPosition(engine::Vector3 delta) = 0;
    virtual void SetPosition(engine::Vector3 position) = 0;
    virtual void PerformAction(const std::string& action, std::function<void()> onCompletion) = 0;
    virtual void PerformActionOnTarget(const std::string& action, engine::GameObject* target,
                                       std::function<void()> onCompletion) = 0;
    virtual bool canInteract() = 0;
    virtual engine::GameObject* GetObject() = 0;
};

} // namespace Veskal
