#pragma once
// A receiver of virtual key events from the UserInputController. A listener must be an engine object
// (a component), so that the controller's hold on it reads null once it is destroyed.

#include <string>

class IKeyListener {
public:
    virtual ~IKeyListener() = default;
    // A virtual key went down (state true) or up (false) in this frame; true consumes the event, so
    // older listeners of that key do not hear it.
    virtual bool HandleKey(std::string key, bool state) = 0;
};
