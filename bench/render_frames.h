#pragma once
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <ctime>

#include "engine/render/renderer.h"

inline double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Draws frame `f` once to warm up, then once per iteration, timing the submission alone. With
// `finish` every frame also waits for the GPU, so the iteration time is the whole frame's. The
// process's CPU time per frame counts a software rasteriser's threads too, and is what others' load
// on the machine disturbs least.
inline void time_frames(benchmark::State& state, tob::Renderer& renderer, const tob::FrameDesc& f,
                        bool finish) {
    renderer.draw(f);
    glFinish();
    double submit = 0.0;
    const double cpu_start = process_cpu_ms();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        renderer.draw(f);
        submit += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (finish) glFinish();
    }
    if (!finish) glFinish();
    const double frames = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = benchmark::Counter((process_cpu_ms() - cpu_start) / frames);
    const auto& s = renderer.stats();
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["pairs_drawn"] = s.mesh_draws;
    state.counters["shadow_draws"] = s.shadow_draws;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["submit_ms"] = benchmark::Counter(submit / frames);
}
