/*
 * Ranks requesting sources by how much they have asked lately and answers the quietest first
 * within the limits. ask() raises a source's fading demand and puts it on the waiting list once;
 * answer() sorts that list, spends the allowances and empties it. Each waiting name must keep its
 * table entry until then, so eviction passes waiting sources by.
 */
#include "engine/net/asker_budget.h"

#include <algorithm>
#include <cmath>

namespace tob {

namespace {

// A source whose requests have faded below this has nothing worth remembering.
constexpr double IDLE_DEMAND = 0.05;

}  // namespace

AskerBudget::AskerBudget(double per_source, double total, size_t max_sources)
    : _per_source(per_source), _max_sources(std::max<size_t>(1, max_sources)), _total(total) {}

double AskerBudget::_faded(const Source& s, double now) {
    // A demand of 4 fades to about 1.47 after one second. The clamp keeps a clock that steps back
    // from raising it.
    return s.demand * std::exp(-std::max(0.0, now - s.last));
}

void AskerBudget::_make_room(double now) {
    std::erase_if(_sources,
                  [now](const auto& e) { return !e.second.waiting && _faded(e.second, now) < IDLE_DEMAND; });
    if (_sources.size() < _max_sources) return;
    auto most = _sources.end();
    for (auto it = _sources.begin(); it != _sources.end(); ++it)
        if (!it->second.waiting &&
            (most == _sources.end() || _faded(it->second, now) > _faded(most->second, now)))
            most = it;
    // Nothing is erased when all sources are waiting, and the caller then drops the request.
    if (most != _sources.end()) _sources.erase(most);
}

void AskerBudget::ask(const std::string& source, double now) {
    auto it = _sources.find(source);
    if (it == _sources.end()) {
        if (_sources.size() >= _max_sources) _make_room(now);
        // Every source in the table asked in this very round: there is nobody to forget.
        if (_sources.size() >= _max_sources) return;
        it = _sources.emplace(source, Source{0.0, now, RateLimit(_per_source), false}).first;
    }
    Source& s = it->second;
    // A first request gives 1; a second one a second later gives 0.37 + 1 = 1.37.
    s.demand = _faded(s, now) + 1.0;
    s.last = now;
    if (!s.waiting) _waiting.push_back(source);
    s.waiting = true;
}

std::vector<std::string> AskerBudget::answer(double now) {
    // Points at the strings in _waiting, which must stay unchanged until the answers are copied
    // out.
    std::vector<std::pair<double, const std::string*>> ranked;
    ranked.reserve(_waiting.size());
    for (const std::string& name : _waiting) {
        Source& s = _sources.at(name);
        s.waiting = false;
        ranked.emplace_back(_faded(s, now), &name);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& [demand, name] : ranked) {
        Source& s = _sources.at(*name);
        // A source over its own limit is passed over before it touches the shared budget; once
        // that budget is spent, nobody further down can be answered.
        if (!s.allowance.take(now)) continue;
        if (!_total.take(now)) break;
        out.push_back(*name);
    }
    _waiting.clear();
    return out;
}

}  // namespace tob
