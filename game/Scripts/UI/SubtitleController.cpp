/*
 * Keeps the current subtitle lines in a list and writes them as one text into SubZone. A reported
 * key is first turned into its shown text, and the list holds and compares that text, not the key.
 * Lines and copies_ run in parallel, one number per line, and each change of the list ends in
 * refresh, which rebuilds the whole field.
 */
#include "game/Scripts/UI/SubtitleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Other/Coroutines.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(SubtitleController)

namespace {
// A line whose end is never reported does not stay on screen for good.
constexpr float lineLifetime = 60;
} // namespace

void SubtitleController::start() { refresh(); }

std::string SubtitleController::line(const std::string& sound) {
    // The search is repeated on each call until the settings are found.
    if (!_setsInstance)
        if (engine::GameObject* e = engine::findWithTag("Engine"))
            _setsInstance = e->getComponent<Settings>();
    Settings* settings = _setsInstance.get();
    return settings ? settings->getSubLine(sound) : std::string();
}

void SubtitleController::ReportSound(const std::string& sound) {
    const std::string shown = line(sound);
    if (shown.empty()) return;
    // If the same line is reported twice it gets, say, numbers 1 and 2. When the first copy has
    // ended early, timer 1 finds no number 1 and leaves copy 2 alone.
    const std::uint64_t copy = ++lastCopy_;
    engine::Ref<SubtitleController> self(this);
    Coroutines::DoAfterTime(this, lineLifetime, [self, copy] {
        SubtitleController* s = self.get();
        if (!s) return;
        const auto it = std::find(s->copies_.begin(), s->copies_.end(), copy);
        if (it != s->copies_.end()) s->removeAt(static_cast<std::size_t>(it - s->copies_.begin()));
    });
    Lines.push_back(shown);
    copies_.push_back(copy);
    refresh();
}

void SubtitleController::ReportSoundEnd(const std::string& sound) {
    const std::string shown = line(sound);
    if (shown.empty()) return;
    // New lines are appended, so the first match is the oldest copy.
    const auto it = std::find(Lines.begin(), Lines.end(), shown);
    if (it != Lines.end()) removeAt(static_cast<std::size_t>(it - Lines.begin()));
}

void SubtitleController::removeAt(std::size_t index) {
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(index));
    // Both lists must lose the same index, or a later timer would take off another report's line.
    if (index < copies_.size()) copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(index));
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
