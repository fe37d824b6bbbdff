// Bot figures: CPU of one physics tick of eight bots while they seek on "학교", and how bot-only
// rounds play out on every map at each bot difficulty (hiders' win rate, catches, swings that caught
// nobody and whistles per round, hiders
// that reached their spot, the longest time any bot was stuck, how long the seeking lasted,
// disguises sunk into props and disguises whose footprint meets a prop's at all). `--rounds=N`
// plays N rounds per map and level instead of 50; `--seed=S` seeds map m's arena with m * 977 + S
// instead of m * 977 + 3, for a second sample of the same figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/bot_rounds.h"

namespace {

constexpr int SCHOOL = 1;
constexpr int BOTS = 8;
size_t rounds = 50;
uint64_t seed = 3;

void BM_SeekTick8BotsSchool(benchmark::State& state) {
    botrounds::BotArena arena(SCHOOL, BOTS, 11);
    while (arena.game->round().phase != game::SEEK) arena.step();
    for (int i = 0; i < 600; ++i) arena.step();  // well into the search
    std::vector<game::Bot*> bots;
    for (const auto& [id, b] : arena.bots->bots()) bots.push_back(b);
    for (auto _ : state)
        for (game::Bot* b : bots) b->physics_process(botrounds::BotArena::TICK);
    state.counters["bots"] = double(bots.size());
}
BENCHMARK(BM_SeekTick8BotsSchool)->Unit(benchmark::kMicrosecond);

void BM_BotRounds(benchmark::State& state) {
    const int map = int(state.range(0));
    const auto level = game::BotLevel(state.range(1));
    botrounds::BotArena arena(map, BOTS, uint64_t(map) * 977 + seed, level);
    for (auto _ : state) arena.play_rounds(rounds, double(rounds) * 400.0);
    const auto& done = arena.finished;
    double wins = 0, catches = 0, misses = 0, taunts = 0, hiders = 0, reached = 0, stuck = 0, seeking = 0,
           hidden = 0, overlapping = 0, touching = 0, stuck_total = 0;
    for (const auto& r : done) {
        wins += r.winner == game::HIDER;
        catches += r.catches;
        misses += r.misses;
        taunts += r.taunts;
        hiders += r.hiders;
        reached += r.reached_spot;
        stuck = std::max(stuck, r.longest_stuck);
        seeking += r.seek_length;
        stuck_total += r.stuck_total;
        hidden += r.hidden_at_seek;
        overlapping += r.overlapping;
        touching += r.touching;
    }
    const double n = std::max<double>(1.0, double(done.size()));
    state.SetLabel(game::maps::get_map(map).name + " " + game::bot_level_name(level));
    state.counters["rounds"] = double(done.size());
    state.counters["hider_win_rate"] = wins / n;
    state.counters["catches_per_round"] = catches / n;
    state.counters["misses_per_round"] = misses / n;
    state.counters["taunts_per_round"] = taunts / n;
    state.counters["reached_spot"] = reached / std::max(1.0, hiders);
    state.counters["longest_stuck_s"] = stuck;
    state.counters["stuck_s_per_round"] = stuck_total / n;
    state.counters["seek_length_s"] = seeking / n;
    state.counters["overlapping"] = overlapping / std::max(1.0, hidden);
    state.counters["touching"] = touching / std::max(1.0, hidden);
}
BENCHMARK(BM_BotRounds)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Reads `--name=N` into out when arg is that flag; a value that is not a whole number ends the run.
bool read_number(std::string_view arg, std::string_view name, uint64_t& out) {
    const std::string flag = "--" + std::string(name) + "=";
    if (!arg.starts_with(flag)) return false;
    const std::string value(arg.substr(flag.size()));
    char* end = nullptr;
    const unsigned long long v = std::strtoull(value.c_str(), &end, 10);
    if (value.empty() || value[0] == '-' || *end != '\0') {
        std::fprintf(stderr, "bench_bots: %s wants a whole number\n", flag.c_str());
        std::exit(2);
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        uint64_t n = rounds;
        if (read_number(argv[i], "rounds", n) || read_number(argv[i], "seed", seed)) {
            rounds = size_t(n);
            continue;
        }
        std::fprintf(stderr, "bench_bots: unknown option %s\n", argv[i]);
        return 2;
    }
    if (rounds == 0) {
        std::fprintf(stderr, "bench_bots: --rounds wants at least one round\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
