#pragma once
#include <memory>

#include "engine/core/tree.h"
#include "engine/physics/collision_world.h"
#include "game/house.h"

// A level of one map inside a live scene, as the world screen makes it.
struct LevelFixture {
    tob::CollisionWorld world;
    tob::Tree tree;
    game::House* house;

    explicit LevelFixture(int map_id) {
        house = tree.root()->add<game::House>(world);
        house->build_static(map_id);
    }
};
