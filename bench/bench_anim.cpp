// Skeletal runtime cost: 200 skeletons of 30 bones, each animated on two tracks, one frame of update,
// apply and world pose.

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::anim;

namespace {

// A chain-and-branch skeleton of `bones` bones with a body animation keying every bone and an arm
// animation keying a third of them.
std::shared_ptr<const SkeletonData> makeData(int bones) {
    nlohmann::json j;
    j["bones"] = nlohmann::json::array();
    for (int i = 0; i < bones; ++i) {
        nlohmann::json b = {{"name", "b" + std::to_string(i)}, {"x", 1.0}, {"rotation", 5.0 * i}};
        // Builds a binary tree: bones 1 and 2 hang from bone 0, bones 3 and 4 from bone 1. A
        // parent's index is below its child's, so it is listed first.
        if (i > 0) b["parent"] = "b" + std::to_string((i - 1) / 2);
        j["bones"].push_back(b);
    }
    nlohmann::json body = {{"name", "body"}, {"duration", 1.0}}, arm = {{"name", "arm"}, {"duration", 0.7}};
    for (int i = 0; i < bones; ++i) {
        nlohmann::json rotate = nlohmann::json::array(), translate = nlohmann::json::array();
        // Five keys from 0 to 1 second. The angle goes 0, 20, 0, 20, 0, while x climbs to 0.4 and
        // y falls to -0.4.
        for (int k = 0; k <= 4; ++k) {
            rotate.push_back({{"time", k * 0.25}, {"angle", (k % 2) * 20.0}});
            translate.push_back({{"time", k * 0.25}, {"x", k * 0.1}, {"y", -k * 0.1}});
        }
        body["bones"]["b" + std::to_string(i)] = {{"rotate", rotate}, {"translate", translate}};
        // With 30 bones this keys ten of them: 0, 3, 6 and so on up to 27.
        if (i % 3 == 0) arm["bones"]["b" + std::to_string(i)] = {{"rotate", rotate}};
    }
    j["animations"] = {body, arm};
    return SkeletonData::fromJson(j, "bench");
}

void BM_UpdateAndApply200Skeletons(benchmark::State& st) {
    Log::setEcho(false);
    auto data = makeData(30);
    struct Rig {
        std::unique_ptr<Skeleton> skeleton;
        std::unique_ptr<AnimationState> state;
    };
    std::vector<Rig> rigs;
    for (int i = 0; i < 200; ++i) {
        Rig r{std::make_unique<Skeleton>(data), std::make_unique<AnimationState>(data)};
        // Staggers the body tracks from 0 to 1.99 seconds, so the skeletons are not all in the
        // same pose.
        r.state->setAnimation(0, "body", true)->setTrackTime(0.01f * i);
        r.state->setAnimation(1, "arm", true);
        rigs.push_back(std::move(r));
    }
    // One iteration covers all 200 rigs, so the time per skeleton is the reported time divided by
    // 200.
    for (auto _ : st) {
        for (auto& r : rigs) {
            // The order matters: update advances the tracks, apply writes their pose to the bones,
            // and the world transforms are computed from that pose.
            r.state->update(1.0f / 60.0f);
            r.state->apply(*r.skeleton);
            r.skeleton->updateWorldTransform();
        }
        // Uses a result of the last step so that the optimizer cannot drop the work.
        benchmark::DoNotOptimize(rigs.front().skeleton->bones().back()->worldPosition());
    }
}
BENCHMARK(BM_UpdateAndApply200Skeletons)->Unit(benchmark::kMicrosecond);

} // namespace
