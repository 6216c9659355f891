#pragma once
// The menu scene's full-screen effect: on the menu's camera, it draws the camera's picture through a
// material of its shader (by default a vignette that darkens toward the top and bottom).

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace Veskal {

class MainMenu : public engine::Component {
    ENGINE_COMPONENT(MainMenu, engine::Component)

    static constexpr const char* effectShader = "Timelamp/MenuEffect";

    std::string shader = effectShader;
    ENGINE_FIELDS(shader)

    std::unique_ptr<engine::render::Material> material;

    void awake() override;
    void onDestroy() override;

private:
    engine::Ref<engine::render::Camera> camera_;
    int hook_ = 0;
};

} // namespace Veskal
