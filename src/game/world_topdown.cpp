#include "engine/render/scene.h"
#include "game/house.h"
#include "game/world.h"
#include "game/world_env.h"

namespace game {

void World::debug_topdown(int id) {
    _load_map(id);
    if (auto* node = dynamic_cast<tob::Node*>(hud)) node->visible = false;
    // The camera belongs to the level, so loading another map takes it away with the old one.
    auto* cam = static_cast<tob::Camera3D*>(house->add_child(make_topdown_camera(house->bounds)));
    cam->make_current();
}

}  // namespace game
