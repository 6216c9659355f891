#pragma once
// An engine on the audio fixtures with the "Test" bank loaded, frames of an exact 62.5 ms, and a
// callback that records what it is told and answers programmer sounds the way a voice line does.

#include "support/EngineFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace audiotest {

using namespace engine::audio;

inline constexpr double frameStep = 0.0625; // exact in float, so timelines land on whole milliseconds

struct Call {
    int frame;
    CallbackType type;
    std::string name; // programmer instrument, marker or sound instrument name
    Sound sound;
    int subsound = -1;
};

class AudioTest : public testsupport::EngineTest {
protected:
    AudioTest() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::createScene("Test");
        ASSERT_EQ(audio().loadBank("Test"), Result::Ok);
        ASSERT_EQ(audio().loadBank("VoiceEn", true), Result::Ok);
    }

    AudioSystem& audio() { return *engine().system<AudioSystem>(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine().step(frameStep);
    }

    // Records every callback; CreateProgrammerSound looks the key (the instrument's name, or the event's
    // name when empty) up in the audio tables and gives that sound; DestroyProgrammerSound releases it.
    EventCallback recorder(Result createResult = Result::Ok) {
        return [this, createResult](CallbackType type, EventInstance instance, CallbackParameters& p) {
            Call c{engine::Time::frameCount(), type, "", {}, -1};
            if (p.programmerSound) {
                c.name = p.programmerSound->name;
                c.sound = p.programmerSound->sound;
                c.subsound = p.programmerSound->subsoundIndex;
            }
            if (p.marker) c.name = p.marker->name;
            if (!p.soundName.empty()) c.name = std::string(p.soundName);
            if (type == CallbackType::CreateProgrammerSound && createResult == Result::Ok) {
                std::string key = p.programmerSound->name;
                if (key.empty()) {
                    const std::string path = instance.description().path();
                    key = path.substr(path.rfind('/') + 1);
                }
                SoundInfo info;
                Sound sound;
                if (audio().getSoundInfo(key, &info) == Result::Ok &&
                    audio().createSound(info,
                                        SoundMode::LoopNormal | SoundMode::CreateCompressedSample |
                                            SoundMode::NonBlocking,
                                        &sound) == Result::Ok) {
                    p.programmerSound->sound = sound;
                    p.programmerSound->subsoundIndex = info.subsoundIndex;
                }
            }
            if (type == CallbackType::DestroyProgrammerSound) p.programmerSound->sound.release();
            calls.push_back(c);
            return type == CallbackType::CreateProgrammerSound ? createResult : Result::Ok;
        };
    }

    // A started instance of `path` whose callback is the recorder.
    EventInstance play(const std::string& path, Result createResult = Result::Ok) {
        EventInstance i = audio().createInstance(path);
        i.setCallback(recorder(createResult));
        i.start();
        return i;
    }

    std::vector<Call> callsOf(CallbackType type) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.type == type) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;
};

} // namespace audiotest
