#pragma once
// A menu link: bla() opens `url` in the system browser.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class OpenUrl : public engine::Component {
    ENGINE_COMPONENT(OpenUrl, engine::Component)

    std::string url;
    ENGINE_FIELDS(url)

    void bla();
};

} // namespace Veskal
