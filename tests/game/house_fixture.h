#pragma once
#include <memory>

#include "engine/core/tree.h"
#include "engine/physics/collision_world.h"
#include "game/level/house.h"

// A level of one map inside a live scene, as the world screen makes it.
struct LevelFixture {
    tob::CollisionWorld world;
    tob::Tree tree;
    game::House* house;

    explicit LevelFixture(int map_id) {
        house = tree.root()->add<game::House>(world);
        house->build_static(map_id);
    }

    // A new round's props, with the old ones freed at the frame's end as in the game.
    void new_round(int64_t seed) {
        house->build_props(seed);
        tree.step(1.0 / 60);
    }
};
