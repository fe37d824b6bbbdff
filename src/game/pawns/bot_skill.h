#pragma once
#include <array>

#include "game/level/maps.h"
#include "game/profile/settings.h"

namespace game {

// What makes seeker bots good at finding hiders, per difficulty, and how often hider bots dare
// to whistle. Hider bots hide as well as they can at every level.
struct BotSkill {
    double pawn_weight;      // a hiding pawn's weight among the candidates (a prop weighs 1)
    double moved_weight;     // added for a pawn that moved within the last 3 s
    double roam_near_hider;  // share of roam goals drawn around a real hider
    double hint_chance;      // chance to walk to a hint (or a whistle) within 40
    float sight_range;       // how far an undisguised hider is seen
    double taunt_every;      // mean seconds between a hidden bot's whistles while seekers seek

    bool operator==(const BotSkill&) const = default;
};

inline constexpr BotSkill BOT_NORMAL{2.0, 6.0, 0.3, 0.5, 18.0f, 40.0};
inline constexpr BotSkill BOT_HARD{3.0, 9.0, 0.5, 0.8, 24.0f, 60.0};

// "쉬움" by map id. How well a level hides its players differs so much that one set of values
// left the hiders winning no round on one level and seven in ten on another; each level's values
// give bot hiders about even odds against them. Where seekers find hiders most easily, a hiding
// pawn weighs less than a prop.
inline constexpr std::array<BotSkill, maps::MAP_COUNT> BOT_EASY_BY_MAP{{
    {1.03, 1.15, 0.01, 0.21, 10.2f, 25.0},  // 집
    {1.35, 2.7, 0.1, 0.3, 12.7f, 25.0},     // 학교
    {1.25, 2.2, 0.07, 0.27, 11.8f, 25.0},   // 마트
    {1.18, 1.9, 0.05, 0.25, 11.4f, 25.0},   // 공원
    {1.06, 1.3, 0.02, 0.22, 10.5f, 25.0},   // 해변
    {0.7, 0.55, 0.0, 0.13, 8.1f, 25.0},     // 캠핑장
    {1.08, 1.35, 0.02, 0.22, 10.6f, 25.0},  // 겨울 마을
    {0.92, 0.86, 0.0, 0.18, 9.4f, 25.0},    // 농장
    {0.57, 0.28, 0.0, 0.09, 7.1f, 25.0},    // 우주 정거장
}};

// The seekers' skill at a level on a map, by its index in the map table.
constexpr const BotSkill& bot_skill(BotLevel level, int map_id) {
    switch (level) {
        case BotLevel::EASY:
            return BOT_EASY_BY_MAP[size_t(map_id)];
        case BotLevel::HARD:
            return BOT_HARD;
        case BotLevel::NORMAL:
            break;
    }
    return BOT_NORMAL;
}

}  // namespace game
