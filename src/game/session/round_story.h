#pragma once
#include <map>
#include <string>

#include "game/session/game_calls.h"

namespace game {

// What becomes of each participant in the round under way, kept by the host for the reveal at its
// end: whether it hid, who caught it how far into the seeking, and what it scored.
class RoundStory {
  public:
    // A round starts with these participants, their roles drawn.
    void begin(const Participants& parts);
    // Somebody who joined the round under way, as it is now.
    void joined(int id, const Participant& p);
    void seeking_began(double now) { _seek_start = now; }
    // `by` names the catcher, "" for nobody; `seeking` whether the seeking had begun.
    void caught(int target, const std::string& by, double now, bool seeking);
    // The round's end as the participants stand at it.
    RoundResult told(int round, int winner, const Participants& parts) const;
    void clear();

  private:
    struct Start {
        int score = 0;
        bool hid = false;
    };
    struct Capture {
        std::string by;
        int at = 0;
    };
    double _seek_start = 0.0;
    std::map<int, Start> _start;
    std::map<int, Capture> _captures;
};

}  // namespace game
