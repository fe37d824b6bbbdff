#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/catalog/props.h"
#include "game/level/maps.h"
#include "game/pawns/player_local.h"
#include "house_fixture.h"

using namespace game;

namespace {

constexpr int64_t SEEDS[] = {12345, 7, 424242};

void expect_clear_and_apart(LevelFixture& level, const std::vector<glm::vec3>& all, const std::string& what) {
    const House& h = *level.house;
    for (size_t i = 0; i < all.size(); ++i) {
        const glm::vec3& p = all[i];
        EXPECT_TRUE(level.world.contacts(PlayerLocal::shape_for(-1), p, 0.0f, LAYER_LEVEL).empty())
            << what << " slot " << i << " stands in a wall or fence at " << p.x << "," << p.z;
        EXPECT_FALSE(h.overlaps_prop(p, PlayerLocal::shape_for(-1).radius))
            << what << " slot " << i << " stands in a prop at " << p.x << "," << p.z;
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GE(glm::length(glm::vec2(p.x - all[j].x, p.z - all[j].z)), 2.0f)
                << what << " slots " << i << " and " << j;
    }
}

// Up to 24 participants in any split of roles, and everybody together in the waiting phase.
TEST(HouseSpawns, EveryoneStartsClearOfTheLevelAndTwoUnitsApart) {
    const std::pair<int, int> splits[] = {{24, 0}, {23, 1}, {18, 6}, {12, 12}, {1, 23}, {7, 2}};
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture level(m);
        for (int64_t seed : SEEDS) {
            level.new_round(seed);
            for (auto [hiders, seekers] : splits) {
                const SpawnSlots& s = level.house->spawn_slots(hiders, seekers);
                ASSERT_EQ(int(s.hiders.size()), hiders);
                ASSERT_EQ(int(s.seekers.size()), seekers);
                std::vector<glm::vec3> all = s.hiders;
                all.insert(all.end(), s.seekers.begin(), s.seekers.end());
                expect_clear_and_apart(level, all,
                                       level.house->def->name + " seed " + std::to_string(seed) + " " +
                                           std::to_string(hiders) + "/" + std::to_string(seekers));
            }
        }
    }
}

// A few participants fit in the spawn areas themselves (hiders within 4, seekers within 12), as the
// level allows: most slots of a small round lie there on every map.
TEST(HouseSpawns, ASmallRoundStaysInsideTheSpawnAreas) {
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture level(m);
        level.new_round(12345);
        const House& h = *level.house;
        const SpawnSlots& s = h.spawn_slots(5, 2);
        int inside = 0;
        for (const glm::vec3& p : s.hiders)
            inside +=
                std::abs(p.x - h.def->hider_spawn.x) <= 4.0f && std::abs(p.z - h.def->hider_spawn.y) <= 4.0f;
        for (const glm::vec3& p : s.seekers)
            inside += std::abs(p.x - h.def->seeker_spawn.x) <= House::SEEKER_SPREAD &&
                      std::abs(p.z - h.def->seeker_spawn.y) <= House::SEEKER_SPREAD;
        EXPECT_GE(inside, 5) << h.def->name;
    }
}

// Peers agree without a word: two levels built apart give the same slots, and one more
// participant of a role (a host that only watches) leaves the others' slots where they were.
TEST(HouseSpawns, SlotsDependOnlyOnTheLevelPropsAndCounts) {
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture a(m), b(m);
        a.new_round(99);
        b.new_round(99);
        const SpawnSlots sa = a.house->spawn_slots(9, 3);
        const SpawnSlots& sb = b.house->spawn_slots(9, 3);
        EXPECT_EQ(sa.hiders, sb.hiders) << a.house->def->name;
        EXPECT_EQ(sa.seekers, sb.seekers) << a.house->def->name;
        const SpawnSlots& more = a.house->spawn_slots(10, 3);
        EXPECT_TRUE(std::equal(sa.hiders.begin(), sa.hiders.end(), more.hiders.begin()))
            << a.house->def->name;
        EXPECT_EQ(sa.seekers, more.seekers);
        // New props, new slots worked out.
        a.new_round(100);
        const SpawnSlots& next = a.house->spawn_slots(9, 3);
        expect_clear_and_apart(a, next.hiders, a.house->def->name + " after new props");
    }
}

// Somebody who joins a round under way cannot know who stood where at its start: its late slot
// must be clear of every slot of any start (up to 24 hiders and two seekers), and of the level.
TEST(HouseSpawns, LateSlotsKeepClearOfEveryStartSlot) {
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture level(m);
        level.new_round(4242);
        const House& h = *level.house;
        const SpawnSlots& late = h.late_slots(24);
        ASSERT_EQ(late.hiders.size(), 24u);
        ASSERT_EQ(late.seekers.size(), 24u);
        std::vector<glm::vec3> all = late.hiders;
        all.insert(all.end(), late.seekers.begin(), late.seekers.end());
        expect_clear_and_apart(level, all, h.def->name + " late");
        for (int seekers : {0, 1, 2})
            for (int hiders : {1, 7, 24}) {
                const SpawnSlots& start = h.spawn_slots(hiders, seekers);
                std::vector<glm::vec3> starts = start.hiders;
                starts.insert(starts.end(), start.seekers.begin(), start.seekers.end());
                for (const glm::vec3& a : all)
                    for (const glm::vec3& b : starts)
                        EXPECT_GE(glm::length(glm::vec2(a.x - b.x, a.z - b.z)), 2.0f)
                            << h.def->name << " " << hiders << "/" << seekers;
            }
        // A seeker who leaves does not move the hiders' slots.
        EXPECT_EQ(h.spawn_slots(9, 1).hiders, h.spawn_slots(9, 2).hiders) << h.def->name;
    }
}

// The seekers' spawns lie in corners of the map, where a start near the fence shows the fence
// across the lower part of the first view: inside its area, a lone seeker starts as far from the
// map's edge as the area allows, further than its centre.
TEST(HouseSpawns, ALoneSeekerStartsInTheAreaFarthestFromTheFence) {
    auto edge = [](const House& h, glm::vec2 p) {
        const maps::Rect& b = h.bounds;
        return std::min({p.x - b.x, p.y - b.z, b.x + b.width - p.x, b.z + b.depth - p.y});
    };
    for (int m = 0; m < maps::count(); ++m) {
        LevelFixture level(m);
        level.new_round(2024);
        const House& h = *level.house;
        const glm::vec3 first = h.spawn_slots(4, 1).seekers[0];
        EXPECT_LE(std::abs(first.x - h.def->seeker_spawn.x), House::SEEKER_SPREAD) << h.def->name;
        EXPECT_LE(std::abs(first.z - h.def->seeker_spawn.y), House::SEEKER_SPREAD) << h.def->name;
        EXPECT_GT(edge(h, {first.x, first.z}), edge(h, h.def->seeker_spawn) + 1.0f) << h.def->name;
    }
}

}  // namespace
