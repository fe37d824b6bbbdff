/*
 * Looks up participants by id and counts them by role; an id that takes no part is a hider and no
 * bot.
 */
#include "game/session/round.h"

#include <algorithm>

namespace game {

Role Round::role_of(int id) const {
    const Participant* p = participants.find(id);
    return p ? Role(p->role) : HIDER;
}

int Round::count_role(Role r) const {
    return static_cast<int>(
        std::count_if(participants.begin(), participants.end(), [r](auto& e) { return e.second.role == r; }));
}

bool Round::is_bot(int id) const {
    const Participant* p = participants.find(id);
    return p && p->bot;
}

}  // namespace game
