#include "game/world/start_points.h"

#include <algorithm>

#include "game/level/house.h"
#include "game/session/game.h"
#include "game/session/net_calls.h"
#include "game/session/roles.h"

namespace game {

namespace {

// The most participants a table holds: every client, the host and every bot.
constexpr int MAX_PARTICIPANTS = MAX_CLIENTS + 1 + MAX_BOTS;

struct Rank {
    int index = 0;
    int of = 0;
};

// The place of `id` among the participants for whom `counts` holds, in id order.
template <typename Pred>
Rank rank_of(const Game& game, int id, Pred counts) {
    Rank r;
    bool found = false;
    for (const auto& [pid, p] : game.round().participants) {
        if (!counts(pid)) continue;
        ++r.of;
        if (pid < id) ++r.index;
        found = found || pid == id;
    }
    if (!found) {
        r.index = r.of;
        ++r.of;
    }
    return r;
}

// The slots of the round `id` starts in, as the participants' counts and its own role choose them.
const SpawnSlots& round_slots(const House& house, const Game& game, int id) {
    const int role = game.round().role_of(id);
    const Rank mine = rank_of(game, id, [&](int pid) { return game.round().role_of(pid) == role; });
    // The other role's count as everybody sees it; this id, if it is no participant, is not in it.
    int others = 0;
    for (const auto& [pid, p] : game.round().participants) others += game.round().role_of(pid) != role;
    return role == SEEKER ? house.spawn_slots(others, mine.of) : house.spawn_slots(mine.of, others);
}

const SpawnSlots& wait_slots(const House& house, const Game& game, int id) {
    return house.spawn_slots(rank_of(game, id, [](int) { return true; }).of, 0);
}

std::vector<glm::vec3> all_but(const SpawnSlots& s, const glm::vec3& mine) {
    std::vector<glm::vec3> out;
    for (const auto* list : {&s.hiders, &s.seekers})
        for (const glm::vec3& p : *list)
            if (p != mine) out.push_back(p);
    return out;
}

}  // namespace

glm::vec3 round_start_point(const House& house, const Game& game, int id) {
    const int role = game.round().role_of(id);
    const Rank mine = rank_of(game, id, [&](int pid) { return game.round().role_of(pid) == role; });
    const SpawnSlots& s = round_slots(house, game, id);
    return (role == SEEKER ? s.seekers : s.hiders)[size_t(mine.index)];
}

glm::vec3 wait_start_point(const House& house, const Game& game, int id) {
    const Rank mine = rank_of(game, id, [](int) { return true; });
    return wait_slots(house, game, id).hiders[size_t(mine.index)];
}

std::vector<glm::vec3> round_start_others(const House& house, const Game& game, int id) {
    return all_but(round_slots(house, game, id), round_start_point(house, game, id));
}

std::vector<glm::vec3> wait_start_others(const House& house, const Game& game, int id) {
    return all_but(wait_slots(house, game, id), wait_start_point(house, game, id));
}

glm::vec3 late_start_point(const House& house, const Game& game, int id) {
    const int n = int(game.round().participants.size()) + (game.round().participants.contains(id) ? 0 : 1);
    const SpawnSlots& s = house.late_slots(MAX_PARTICIPANTS);
    const std::vector<glm::vec3>& mine = game.round().role_of(id) == SEEKER ? s.seekers : s.hiders;
    return mine[size_t(std::clamp(n - 1, 0, MAX_PARTICIPANTS - 1))];
}

}  // namespace game
