#pragma once
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>

#include "engine/render/renderer.h"

// Draws frame `f` once to warm up, then once per iteration, timing the submission alone. With
// `finish` every frame also waits for the GPU, so the iteration time is the whole frame's.
inline void time_frames(benchmark::State& state, tob::Renderer& renderer, const tob::FrameDesc& f,
                        bool finish) {
    renderer.draw(f);
    glFinish();
    double submit = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.draw(f);
        submit += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (finish) glFinish();
    }
    if (!finish) glFinish();
    const auto& s = renderer.stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["pairs_drawn"] = s.mesh_draws;
    state.counters["shadow_draws"] = s.shadow_draws;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["submit_ms"] = benchmark::Counter(submit / static_cast<double>(state.iterations()));
}
