/*
 * Supplies the fixed display values; the native mode is also the last and largest entry of the
 * list.
 */
#include "engine/render/OffscreenPresenter.h"

namespace engine::render {

std::vector<Resolution> OffscreenPresenter::modes() const {
    return {{800, 600, 60},  {1024, 768, 60}, {1280, 720, 60},
            {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
}

Resolution OffscreenPresenter::nativeResolution() const { return {1920, 1080, 60}; }

} // namespace engine::render
