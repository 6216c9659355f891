#pragma once
// Everything the boy can use: the interactor uses the ready one in range with the highest layer.

namespace Veskal {

class ICharacterController;

class IInteractable {
public:
    virtual ~IInteractable() = default;
    // Priority among the interactables in range; higher wins.
    virtual int Layer() const = 0;
    // Usable now.
    virtual bool Ready() const = 0;
    virtual void Ready(bool ready) = 0;
    // Use it; the character is the player.
    virtual void InteractWith(ICharacterController* charController) = 0;
};

} // namespace Veskal
