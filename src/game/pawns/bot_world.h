#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/rng.h"
#include "game/level/maps.h"
#include "game/pawns/bot_skill.h"

namespace game {

class Bot;

// Something a seeker bot may walk up to and swing at: a placed prop or a hiding pawn. The position
// is a copy taken when the record was made; it does not follow a moving pawn.
struct BotCandidate {
    enum class Kind { Prop, Pawn };
    Kind kind = Kind::Prop;
    int type = 0;  // props only
    int id = 0;    // pawns only
    glm::vec3 pos{0.0f};
    float radius = 0.0f;
};

// Everything a bot asks of the level and the round around it, and all it tells: the bots' world
// (WorldBots) answers on the host, a test can answer with a small fake. Who calls whom: the bots'
// world makes and ticks the bots; a bot reads the round through the read-only Game and speaks
// only through this.
class BotWorld {
  public:
    virtual ~BotWorld() = default;

    virtual double server_time() const = 0;
    // How hard the seekers hunt in this game.
    virtual const BotSkill& skill() const = 0;

    // The level.
    virtual size_t prop_count() const = 0;
    // Prop i of the level's list as a candidate record.
    virtual BotCandidate prop_at(size_t i) const = 0;
    virtual const std::vector<int>& types_present() const = 0;
    virtual int room_of(const glm::vec3& p) const = 0;
    virtual maps::Rect bounds() const = 0;
    virtual glm::vec3 random_place(tob::Pcg32& rng) const = 0;
    // Points to walk through to `to`, around the props and the disguised pawns other than `self`.
    virtual std::vector<glm::vec3> path(const glm::vec3& from, const glm::vec3& to, int self) const = 0;
    // Whether nothing of the static level stands between the two points.
    virtual bool line_clear(const glm::vec3& a, const glm::vec3& b) const = 0;
    // How far a ground point is from the nearest prop, wall, fence, solid or disguised pawn other
    // than `self` (0 inside one); a disguised pawn fills the reach of its form.
    virtual float room_at(const glm::vec3& p, int self) const = 0;
    // The types of the props in the area of p (its room, or the yard around it), most common first.
    virtual std::vector<int> types_near(const glm::vec3& p) const = 0;

    // The pawns.
    virtual double nearest_seeker_dist(const glm::vec3& pos) const = 0;
    virtual std::optional<BotCandidate> visible_human_hider(const glm::vec3& pos, float max_d) const = 0;
    virtual std::optional<BotCandidate> pick_candidate(const glm::vec3& pos, tob::Pcg32& rng) const = 0;
    virtual glm::vec3 seek_destination(tob::Pcg32& rng) const = 0;
    // The bot swung at c: the host judges a catch or a miss.
    virtual void bot_catch(const Bot& bot, const BotCandidate& c) = 0;
    // The bot whistles.
    virtual void bot_taunt(const Bot& bot) = 0;
    // The bot swung its net, for everybody to see and hear.
    virtual void bot_swung(const Bot& bot) = 0;
    // The bot has moved this tick: where it stands now counts for the host's catch check.
    virtual void bot_moved(const Bot& bot) = 0;
};

}  // namespace game
