#include "game/Scripts/UI/SubtitleController.h"

#include "engine/ui/Text.h"
#include "game/Scripts/Other/Coroutines.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(SubtitleController)

namespace {
// A line whose end is never reported does not stay on screen for good.
constexpr float lineLifetime = 60;
} // namespace

std::string SubtitleController::line(const std::string& sound) { return sound; }

void SubtitleController::ReportSound(const std::string& sound) {
    const std::string shown = line(sound);
    engine::Ref<SubtitleController> self(this);
    Coroutines::DoAfterTime(this, lineLifetime, [self, shown] {
        if (SubtitleController* s = self.get()) s->removeOnce(shown);
    });
    if (shown.empty()) return;
    Lines.push_back(shown);
    refresh();
}

void SubtitleController::ReportSoundEnd(const std::string& sound) {
    const std::string shown = line(sound);
    if (!shown.empty()) removeOnce(shown);
}

void SubtitleController::removeOnce(const std::string& shown) {
    auto it = std::find(Lines.begin(), Lines.end(), shown);
    if (it == Lines.end()) return;
    Lines.erase(it);
    refresh();
}

void SubtitleController::refresh() {
    engine::ui::Text* field = SubZone.get();
    if (!field) return;
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (i) text += '\n';
        text += Lines[i];
    }
    field->text = text;
}

} // namespace Veskal
