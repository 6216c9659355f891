// Net module cost: 1,000 requests in flight at once through the fake transport, each awaited by a task,
// completing over 10 frames (a tenth in each). The reported time is one frame of the net module's phase
// (replies collected, awaiting tasks resumed), the mean over those 10 frames; the target is 0.2 ms.

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/NetSystem.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

using namespace engine;
using namespace engine::net;

namespace {

constexpr int requestCount = 1000;
constexpr int frameCount = 10;

Task<int> fetch(int i, int& completed) {
    // A named request: GCC 12 destroys a braced temporary inside a co_await expression twice.
    HttpRequest request{.url = "https://bench.invalid/item/" + std::to_string(i)};
    Result<HttpResponse> r = co_await http().send(std::move(request));
    completed += r.ok() && r.value->status == 200;
    co_return r.value->status;
}

void BM_NetThousandRequestsOverTenFrames(benchmark::State& state) {
    const benchsupport::BenchEngine bench("net");
    NetSystem& net = Engine::currentSystem<NetSystem>();
    int completed = 0;
    for (auto _ : state) {
        net.http().setTransport(std::make_unique<FakeTransport>([](const HttpRequest& r) {
            const int i = std::stoi(r.url.substr(r.url.rfind('/') + 1));
            return FakeAnswer{1 + i % frameCount, {200, "{\"ok\":true}"}};
        }));
        for (int i = 0; i < requestCount; ++i) (void)net.tasks().start(fetch(i, completed));
        const auto begin = std::chrono::steady_clock::now();
        for (int f = 0; f < frameCount; ++f) net.input();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / frameCount);
        if (net.tasks().count() != 0) state.SkipWithError("requests left over");
    }
    state.counters["completed"] = benchmark::Counter(completed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NetThousandRequestsOverTenFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
