#pragma once
#include "game/session/settings.h"

namespace game {

// What makes seeker bots good at finding hiders, per difficulty. Only the seekers' advantages
// change; hider bots hide as well as they can at every level.
struct BotSkill {
    double pawn_weight;      // a hiding pawn's weight among the candidates (a prop weighs 1)
    double moved_weight;     // added for a pawn that moved within the last 3 s
    double roam_near_hider;  // share of roam goals drawn around a real hider
    double hint_chance;      // chance to walk to a hint within 40
    float sight_range;       // how far an undisguised hider is seen
};

inline constexpr BotSkill BOT_EASY{1.0, 1.0, 0.0, 0.2, 10.0f};
inline constexpr BotSkill BOT_NORMAL{2.0, 6.0, 0.3, 0.5, 18.0f};
inline constexpr BotSkill BOT_HARD{3.0, 9.0, 0.5, 0.8, 24.0f};

constexpr const BotSkill& bot_skill(BotLevel level) {
    switch (level) {
        case BotLevel::EASY:
            return BOT_EASY;
        case BotLevel::HARD:
            return BOT_HARD;
        case BotLevel::NORMAL:
            break;
    }
    return BOT_NORMAL;
}

}  // namespace game
