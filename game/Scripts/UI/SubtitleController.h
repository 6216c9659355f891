#pragma once
// The subtitle field of a level: the lines voice lines announce through the sound registry, stacked
// oldest first, one per row.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Veskal {

class SubtitleController : public engine::Component {
    ENGINE_COMPONENT(SubtitleController, engine::Component)

    engine::Ref<engine::ui::Text> SubZone;
    // The lines on screen, oldest first; the same line may appear more than once.
    std::vector<std::string> Lines;
    ENGINE_FIELDS(SubZone)

    // A line with key `sound` starts; it is taken off again after 60 s of game time at the latest.
    void ReportSound(const std::string& sound);
    // The line with key `sound` ends: one copy of it goes.
    void ReportSoundEnd(const std::string& sound);

private:
    // The shown line of a key. The subtitle tables of the chosen language are not loaded yet, so a
    // line is its key.
    static std::string line(const std::string& sound);
    void removeOnce(const std::string& line);
    void refresh();
};

} // namespace Veskal
