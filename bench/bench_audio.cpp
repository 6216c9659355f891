// Audio middleware cost: one update of 1,000 playing instances, a tenth of them voice lines whose
// programmer instruments ask their callback for a sound from the audio table.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace engine;
using namespace engine::audio;

namespace {

// A data folder of its own with one bank: a looping 3D effect and a looping voice line.
struct BenchData {
    std::filesystem::path root;

    BenchData() {
        // The process id keeps two runs at the same time out of each other's folder.
        root =
            std::filesystem::temp_directory_path() / ("timelamp-bench-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "project");
        std::filesystem::create_directories(root / "audio/banks");
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before an engine reads them.
        std::ofstream(root / "project/build.json") << R"({"scenes":[]})";
        std::ofstream(root / "project/tags.json") << "{}";
        std::ofstream(root / "project/physics.json") << "{}";
        std::ofstream(root / "audio/banks/Bench.json") << R"({
          "events": [
            {"path": "event:/Bench/Hum", "length": 2000, "loop": true, "is3D": true, "minDistance": 1,
             "maxDistance": 40, "parameters": [{"name": "Speed", "min": 0, "max": 1}],
             "markers": [{"name": "beat", "position": 1000}],
             "instruments": [{"type": "sound", "name": "a", "start": 0, "length": 700},
                             {"type": "sound", "name": "b", "start": 900, "length": 700}]},
            {"path": "event:/Bench/Voice", "length": 1500, "loop": true,
             "instruments": [{"type": "programmer", "name": "line", "start": 100}]}
          ],
          "audioTable": [{"key": "line", "file": "vo/line.ogg", "length": 1200}]
        })";
    }
    ~BenchData() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_UpdateThousandInstances(benchmark::State& state) {
    // Declared before the engine and so destroyed after it: the folder, with the user folder
    // inside it, is removed once the engine is gone.
    BenchData data;
    Log::setEcho(false);
    EngineOptions o;
    o.dataDir = data.root.string();
    o.userDir = (data.root / "user").string();
    o.logToFile = false;
    Engine engine(o);
    SceneManager::createScene("Bench");
    AudioSystem& audio = *engine.system<AudioSystem>();
    audio.loadBank("Bench", true);

    int delivered = 0;
    // Set on every instance, so `delivered` counts each callback of any type, not just those of
    // the voice lines.
    const EventCallback voice = [&](CallbackType type, EventInstance, CallbackParameters& p) {
        ++delivered;
        // The instrument's name, "line", is the key looked up in the audio table. The sound made
        // from it is handed back through the parameters, and the destroy callback releases it, so
        // each created sound has its matching release.
        if (type == CallbackType::CreateProgrammerSound) {
            SoundInfo info;
            if (audio.getSoundInfo(p.programmerSound->name, &info) != Result::Ok) return Result::Ok;
            audio.createSound(
                info, SoundMode::LoopNormal | SoundMode::CreateCompressedSample | SoundMode::NonBlocking,
                &p.programmerSound->sound);
            p.programmerSound->subsoundIndex = info.subsoundIndex;
        } else if (type == CallbackType::DestroyProgrammerSound) {
            p.programmerSound->sound.release();
        }
        return Result::Ok;
    };
    const int count = 1000;
    for (int i = 0; i < count; ++i) {
        // Every tenth instance is a voice line: 100 of the 1,000.
        const bool isVoice = i % 10 == 0;
        EventInstance e = audio.createInstance(isVoice ? "event:/Bench/Voice" : "event:/Bench/Hum");
        e.setCallback(voice);
        Attributes3D at;
        // Lays the instances out in rows of 50: number 137 stands at x 37, y 2.
        at.position = {static_cast<float>(i % 50), static_cast<float>(i / 50), 0};
        e.set3DAttributes(at);
        // Spread the timelines so that instrument starts and ends fall on different updates.
        e.setTimelinePosition((i * 37) % 1400);
        e.start();
    }
    const float step = 1.0f / 60.0f;
    // One update outside the timing, so the cost of the first update after the starts is not
    // measured.
    audio.update(step);
    for (auto _ : state) audio.update(step);
    // Counts instances rather than updates, so the rate reads as instances updated per second.
    state.SetItemsProcessed(state.iterations() * count);
    // kAvgIterations divides the total by the number of iterations, which gives a figure per
    // update.
    state.counters["callbacks_per_update"] =
        benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kAvgIterations);
    // Read once after the loop, so this is the number of voices at the end, not an average.
    state.counters["voices"] = static_cast<double>(audio.nullOutput()->voices().size());
}
BENCHMARK(BM_UpdateThousandInstances)->Unit(benchmark::kMicrosecond);

} // namespace
