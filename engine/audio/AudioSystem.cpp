/*
 * Connects the public audio calls to the state object that holds the banks, event descriptions,
 * instances, sounds, output and listener. Construction numbers the state, gives it an output and
 * then loads the banks flagged for the start. After that, most calls are forwarded to the state or
 * answered straight from its tables. The engine's audio step passes the unscaled frame time to the
 * state's update, and shutdown marks the state and empties its callback queue while leaving the
 * tables in place.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

namespace engine::audio {

ENGINE_MODULE(AudioSystem, 500)

namespace {
// Tells the systems of successive engines apart, so a handle kept across engines reads as stale.
std::atomic<std::uint32_t> nextSerial{1};
} // namespace

AudioSystem::AudioSystem(Engine&) : state_(std::make_unique<AudioState>()) {
    // The counter starts at 1 and is read before it is incremented, so the first system gets 1 and
    // the next gets 2, while 0 remains the value of a state not yet numbered.
    state_->serial = nextSerial++;
    // From here on the output is never null: setOutput ignores a null device, which lets output()
    // dereference without a check.
    state_->output = std::make_unique<NullOutput>();
    // Banks marked for the start are found by reading each bank file's flag; a broken file is reported
    // when someone loads it by name.
    const std::string folder = io::join(io::dataPath(), "audio/banks");
    for (const std::string& file : io::listFiles(folder)) {
        if (!file.ends_with(".json")) continue;
        std::string error;
        const auto j = io::readJsonFile(io::join(folder, file), error);
        // The order of these tests matters: a const JSON object must not be indexed with a missing
        // key, and get<bool>() throws on another type. A flag written as 1 or "true" therefore
        // counts as not set. The five characters cut off are ".json", so "music.json" loads as
        // "music".
        if (j && j->is_object() && j->contains("loadAtStart") && (*j)["loadAtStart"].is_boolean() &&
            (*j)["loadAtStart"].get<bool>())
            state_->loadBank(file.substr(0, file.size() - 5), false);
    }
}

// Defined here because destroying the unique_ptr needs the complete AudioState, which the public
// header only declares.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AudioSystem>() : nullptr;
}

Result AudioSystem::loadBank(std::string_view name, bool withSampleData) {
    return state_->loadBank(name, withSampleData);
}

Result AudioSystem::unloadBank(std::string_view name) { return state_->unloadBank(name); }

bool AudioSystem::isBankLoaded(std::string_view name) const { return state_->bank(name) != nullptr; }

Result AudioSystem::loadSampleData(std::string_view name) {
    BankSlot* b = state_->bank(name);
    if (!b) return Result::NotLoaded;
    // Only the flag changes, so repeating the call is harmless and still returns Ok.
    b->sampleData = true;
    return Result::Ok;
}

Result AudioSystem::unloadSampleData(std::string_view name) {
    BankSlot* b = state_->bank(name);
    if (!b) return Result::NotLoaded;
    b->sampleData = false;
    return Result::Ok;
}

bool AudioSystem::sampleDataLoaded(std::string_view name) const {
    const BankSlot* b = state_->bank(name);
    return b && b->sampleData;
}

std::vector<std::string> AudioSystem::loadedBanks() const {
    std::vector<std::string> names;
    for (const BankSlot& b : state_->banks) names.push_back(b.name);
    return names;
}

Result AudioSystem::getEvent(std::string_view path, EventDescription* out) {
    // Index 0 means no match, since slot 0 of the descriptions is never live. On failure a
    // non-null `out` is overwritten with an empty handle, so no earlier value survives.
    const std::uint32_t index = state_->findDescription(path, true);
    if (out) *out = index ? state_->descriptionHandle(index) : EventDescription{};
    return index ? Result::Ok : Result::EventNotFound;
}

EventInstance AudioSystem::createInstance(std::string_view path) {
    const std::uint32_t index = state_->findDescription(path, true);
    return index ? state_->create(index) : EventInstance{};
}

Result AudioSystem::getSoundInfo(std::string_view key, SoundInfo* out) const {
    // When several banks hold the same key, the first one in the list wins.
    for (const BankSlot& b : state_->banks) {
        auto it = b.table.find(key);
        if (it == b.table.end()) continue;
        if (out) *out = it->second;
        return Result::Ok;
    }
    if (out) *out = SoundInfo{};
    return Result::NotFound;
}

Result AudioSystem::createSound(const SoundInfo& info, SoundMode mode, Sound* out) {
    return state_->createSound(info, mode, out);
}

void AudioSystem::setListenerAttributes(const Attributes3D& attributes) {
    state_->listener = attributes;
    // A listener component takes its place again from the next update, as if it had just taken over.
    state_->placing = nullptr;
}

const Attributes3D& AudioSystem::listenerAttributes() const { return state_->listener; }

void AudioSystem::addListener(AudioListener& listener) {
    // A listener already registered keeps its place in the list; a new one goes to the end.
    if (std::find(state_->listeners.begin(), state_->listeners.end(), &listener) == state_->listeners.end())
        state_->listeners.emplace_back(&listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    // Enabled again later, it takes over afresh rather than moving from where it left.
    if (state_->placing == &listener) state_->placing = nullptr;
    // References whose listener no longer exists are dropped in the same pass.
    std::erase_if(state_->listeners, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

void AudioSystem::update(float seconds) { state_->update(seconds); }

void AudioSystem::setOutput(std::unique_ptr<OutputDevice> output) {
    // Ownership passes to the state and the previous device is destroyed, so references obtained
    // from output() before this call must not be used afterwards.
    if (output) state_->output = std::move(output);
}

OutputDevice& AudioSystem::output() { return *state_->output; }

const NullOutput* AudioSystem::nullOutput() const {
    return dynamic_cast<const NullOutput*>(state_->output.get());
}

int AudioSystem::instanceCount() const { return state_->liveInstances; }

int AudioSystem::soundCount() const { return state_->liveSounds; }

void AudioSystem::audio() { state_->update(Time::unscaledDeltaTime()); }

void AudioSystem::shutdown() {
    // Objects torn down after this may still call in; they get answers but no more callbacks.
    state_->shutDown = true;
    state_->queue.clear();
}

const char* resultName(Result result) {
    switch (result) {
    case Result::Ok: return "ok";
    case Result::EventNotFound: return "event not found";
    case Result::InvalidHandle: return "invalid handle";
    case Result::InvalidParam: return "invalid parameter";
    case Result::NotFound: return "not found";
    case Result::FileNotFound: return "file not found";
    case Result::FileBad: return "bad file";
    case Result::AlreadyLoaded: return "already loaded";
    case Result::NotLoaded: return "not loaded";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

} // namespace engine::audio
