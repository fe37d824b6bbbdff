#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/rate_limit.h"

namespace tob {

// Answers to requests from many sources out of one shared budget, the sources that ask least served
// first. A flood from any number of sources, forged or not, spends the budget on itself only once
// everybody who asks now and then has had an answer: a newcomer or a source that asks every few
// seconds ranks ahead of every source that asks many times a second. The table of sources is
// bounded; when it is full the source that asks most is forgotten to make room, so strangers
// cannot fill it against a newcomer.
class AskerBudget {
  public:
    // Answers a second at most for one source, and for all together (a second's worth at once).
    AskerBudget(double per_source, double total, size_t max_sources = 4096);

    // One request from `source` at `now` (seconds, on a clock that does not run backwards).
    void ask(const std::string& source, double now);
    // The sources that asked since the last call and get an answer now, least asking first.
    std::vector<std::string> answer(double now);

    size_t sources() const { return _sources.size(); }

  private:
    struct Source {
        double demand = 0.0;  // requests, each fading with a time constant of a second
        double last = 0.0;
        RateLimit allowance;
        bool waiting = false;  // asked since the last answer()
    };
    static double _faded(const Source& s, double now);
    void _make_room(double now);

    double _per_source;
    size_t _max_sources;
    RateLimit _total;
    std::unordered_map<std::string, Source> _sources;
    std::vector<std::string> _waiting;
};

}  // namespace tob
