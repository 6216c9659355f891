#pragma once
// The subtitle field of a level: the lines voice lines announce through the sound registry, in the
// subtitle language with the speaker's name, stacked oldest first, one per row.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Veskal {

class Settings;

class SubtitleController : public engine::Component {
    ENGINE_COMPONENT(SubtitleController, engine::Component)

    engine::Ref<engine::ui::Text> SubZone;
    // The settings of the object tagged "Engine", looked up on first use.
    engine::Ref<Settings> _setsInstance;
    // The lines on screen, oldest first; the same line may appear more than once.
    std::vector<std::string> Lines;
    ENGINE_FIELDS(SubZone)

    // Empties the subtitle field.
    void start() override;
    // A line with key `sound` starts; its copy is taken off again after 60 s of game time at the latest.
    void ReportSound(const std::string& sound);
    // The line with key `sound` ends: its oldest copy goes.
    void ReportSoundEnd(const std::string& sound);

private:
    // The shown text of a key; "" without settings (a scene with no "Engine" object).
    std::string line(const std::string& sound);
    void removeAt(std::size_t index);
    void refresh();

    // One number per entry of Lines: the report that added it, so that a report's 60 s removal takes
    // only its own copy.
    std::vector<std::uint64_t> copies_;
    std::uint64_t lastCopy_ = 0;
};

} // namespace Veskal
