#include "game/pawns/bot_skill.h"

#include <gtest/gtest.h>

#include "game/level/maps.h"

using namespace game;

namespace {

TEST(BotSkill, NormalSeekersPlayTheGamesOwnNumbersOnEveryMap) {
    const BotSkill own{2.0, 6.0, 0.3, 0.5, 18.0f, BOT_NORMAL.taunt_every};
    for (int map = 0; map < maps::count(); ++map)
        EXPECT_EQ(bot_skill(BotLevel::NORMAL, map), own) << maps::get_map(map).name;
}

// A map left out of the easy table would get seekers with no weight for hiders and no sight at
// all; no easy seeker may be keener than a hard one.
TEST(BotSkill, EveryMapHasAnEasyEntryNoKeenerThanHard) {
    for (int map = 0; map < maps::count(); ++map) {
        const BotSkill& e = bot_skill(BotLevel::EASY, map);
        const BotSkill& h = bot_skill(BotLevel::HARD, map);
        const std::string name = maps::get_map(map).name;
        EXPECT_GT(e.pawn_weight, 0.0) << name;
        EXPECT_GT(e.sight_range, 0.0f) << name;
        EXPECT_LE(e.pawn_weight, h.pawn_weight) << name;
        EXPECT_LE(e.moved_weight, h.moved_weight) << name;
        EXPECT_LE(e.roam_near_hider, h.roam_near_hider) << name;
        EXPECT_LE(e.hint_chance, h.hint_chance) << name;
        EXPECT_LE(e.sight_range, h.sight_range) << name;
    }
}

// Map ids are table indices by the time they reach the bots: the map table wraps any other number.
TEST(BotSkill, MapIdsWrapAroundTheMapCount) {
    const int n = maps::count();
    EXPECT_EQ(&bot_skill(BotLevel::EASY, maps::wrap(n)), &bot_skill(BotLevel::EASY, 0));
    EXPECT_EQ(&bot_skill(BotLevel::EASY, maps::wrap(-1)), &bot_skill(BotLevel::EASY, n - 1));
    EXPECT_EQ(&bot_skill(BotLevel::EASY, maps::wrap(2 * n + 3)), &bot_skill(BotLevel::EASY, 3));
}

}  // namespace
