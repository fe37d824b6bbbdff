/*
 * Collects a round's facts as they happen, keyed by participant id, and joins them with the final
 * standings when the round is told.
 */
#include "game/session/round_story.h"

#include <algorithm>

namespace game {

void RoundStory::begin(const Participants& parts) {
    _start.clear();
    _captures.clear();
    for (const auto& [id, p] : parts) joined(id, p);
}

void RoundStory::joined(int id, const Participant& p) {
    _start[id] = {p.score, p.role == HIDER};
}

void RoundStory::caught(int target, const std::string& by, double now, bool seeking) {
    // Seconds since seeking_began, cut to whole ones: 12.9 becomes 12. A catch before the seeking
    // counts as 0.
    const double into = seeking ? now - _seek_start : 0.0;
    _captures[target] = {by, int(std::clamp(into, 0.0, MAX_PHASE_TIME))};
}

RoundResult RoundStory::told(int round, int winner, const Participants& parts) const {
    RoundResult r{round, winner, {}};
    for (const auto& [id, p] : parts) {
        RoundFate& f = r.fates[id];
        f.name = p.name;
        auto start = _start.find(id);
        // The role at the start decides, whatever the participant's role is by now.
        f.hider = start != _start.end() && start->second.hid;
        if (auto c = _captures.find(id); c != _captures.end()) {
            f.caught = true;
            f.by = c->second.by;
            f.at = c->second.at;
        }
        // A start at 10 and an end at 25 gain 15; a drop counts as 0.
        f.gained = std::max(0, p.score - (start == _start.end() ? 0 : start->second.score));
    }
    return r;
}

void RoundStory::clear() {
    _seek_start = 0.0;
    _start.clear();
    _captures.clear();
}

}  // namespace game
