// A frame of a scene of 1,000 nodes with one updating component each.

#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"

namespace {
struct Spinner : engine::Component {
    void Update() override { angle += static_cast<float>(GetScene().GetClock().DeltaTime()); }
    float angle = 0;
};

void BM_FrameOf1000Nodes(benchmark::State& state) {
    engine::Scene scene;
    engine::Node* board = scene.CreateNode("board");
    for (int i = 0; i < 1000; ++i) board->CreateChild("tile")->AddComponent<Spinner>();
    scene.Step(1.0 / 60.0);  // the first frame runs Start for everyone
    for (auto _ : state) scene.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Nodes);
}  // namespace

BENCHMARK_MAIN();
