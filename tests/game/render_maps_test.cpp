// Levels as the top-down debug view draws them: GL tests, skipped where no GL context can be made.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/collision_world.h"
#include "engine/platform/screenshot.h"
#include "engine/render_gl_fixture.h"
#include "game/colour.h"
#include "game/level/house.h"
#include "game/world/world_env.h"

using namespace tob::testing;

namespace {

class RenderMaps : public GlTest {
  protected:
    // The static level of a map under its own sky, seen from above; no props, so floors show.
    tob::Image top_view(int id, glm::ivec2 size) {
        auto* env = tree->root()->add<game::WorldEnv>();
        env->setup();
        house = tree->root()->add<game::House>(physics);
        house->build_static(id);
        env->apply_sky(house->def->sky.value_or("day"));
        cam = static_cast<tob::Camera3D*>(tree->root()->add_child(game::make_topdown_camera(house->bounds)));
        cam->make_current();
        sun_dir = env->sun()->direction();
        tree->step(0.0);
        return renderer->render_image(tree->root(), size, false, 1);
    }
    glm::ivec2 pixel_of(glm::vec3 p, glm::ivec2 size) const {
        const float aspect = float(size.x) / float(size.y), h = cam->ortho_size * 0.5f;
        const glm::mat4 proj = glm::ortho(-h * aspect, h * aspect, -h, h, cam->near_plane, cam->far_plane);
        const glm::vec3 w =
            glm::project(p, glm::inverse(cam->global_transform()), proj, glm::vec4(0, 0, size.x, size.y));
        return {static_cast<int>(w.x), size.y - 1 - static_cast<int>(w.y)};
    }

    tob::CollisionWorld physics;
    game::House* house = nullptr;
    tob::Camera3D* cam = nullptr;
    glm::vec3 sun_dir{0.0f};
};

TEST_F(RenderMaps, EveryRoomOfTheHouseShowsItsFloorColourAsLitFromAbove) {
    const glm::ivec2 size{640, 360};
    const tob::Image img = top_view(0, size);
    ASSERT_FALSE(house->def->rooms.empty());
    // Day light on a level floor: ambient (0.75, 0.78, 0.88) x 0.5 plus the white sun at 0.9.
    const glm::vec3 ambient(0.75f, 0.78f, 0.88f);
    const float sun = 0.9f * std::max(0.0f, -sun_dir.y);
    for (const auto& room : house->def->rooms) {
        const glm::vec2 c = room.rect.centre();
        const glm::ivec2 px = pixel_of({c.x, 0.06f, c.y}, size);
        const glm::vec3 floor = game::colours::hex(room.floor);
        glm::vec3 want;
        for (int i = 0; i < 3; ++i)
            want[i] = linear_to_srgb(srgb_to_linear(floor[i]) * (srgb_to_linear(ambient[i]) * 0.5f + sun));
        // A touch of highlight from the floors' roughness 0.8 is allowed for.
        EXPECT_TRUE(near_colour(img.get_pixel(px.x, px.y), want, 8.0f / 255.0f)) << room.name;
    }
}

// The farmhouse of "농장" lies inside the farmyard: only the farmhouse's own floor shows there, with
// no stripes of the yard's floor fighting through it (the walls' shadows aside).
TEST_F(RenderMaps, TheFarmhouseFloorShowsAloneInsideTheFarmyard) {
    const glm::ivec2 size{1280, 720};
    top_view(7, size);
    // As a player's camera sees it: from high behind the south wall, looking down across the floor.
    cam->projection = tob::Projection::Perspective;
    cam->near_plane = 0.1f;
    cam->far_plane = 1500.0f;
    cam->position = {-3.0f, 26.0f, 52.0f};
    cam->rotation = {-0.9f, 0.0f, 0.0f};
    tree->step(0.0);
    const tob::Image img = renderer->render_image(tree->root(), size, false, 1);
    const glm::mat4 proj = glm::perspective(glm::radians(cam->fov_deg), float(size.x) / float(size.y),
                                            cam->near_plane, cam->far_plane);
    auto pixel = [&](glm::vec3 p) {
        const glm::vec3 w =
            glm::project(p, glm::inverse(cam->global_transform()), proj, glm::vec4(0, 0, size.x, size.y));
        return glm::ivec2(int(w.x), size.y - 1 - int(w.y));
    };
    const game::maps::Room *farmhouse = nullptr, *yard = nullptr;
    for (const auto& room : house->def->rooms) {
        if (room.name == "농가") farmhouse = &room;
        if (room.name == "농장 마당") yard = &room;
    }
    ASSERT_NE(farmhouse, nullptr);
    ASSERT_NE(yard, nullptr);
    const glm::vec3 ambient(0.75f, 0.78f, 0.88f);
    const float sun = 0.9f * std::max(0.0f, -sun_dir.y);
    auto lit = [&](const std::string& hex) {
        const glm::vec3 floor = game::colours::hex(hex);
        glm::vec3 c;
        for (int i = 0; i < 3; ++i)
            c[i] = linear_to_srgb(srgb_to_linear(floor[i]) * (srgb_to_linear(ambient[i]) * 0.5f + sun));
        return c;
    };
    const glm::vec3 own = lit(farmhouse->floor), other = lit(yard->floor);
    const game::maps::Rect& r = farmhouse->rect;
    int samples = 0, owns = 0, fights = 0;
    // A fine grid across the whole floor, a little in from the walls.
    for (float x = r.x + 1.5f; x <= r.x + r.width - 1.5f; x += 0.5f)
        for (float z = r.z + 1.5f; z <= r.z + r.depth - 1.5f; z += 0.5f) {
            const glm::ivec2 px = pixel({x, 0.06f, z});
            if (px.x < 0 || px.y < 0 || px.x >= size.x || px.y >= size.y) continue;
            const glm::vec4 seen = img.get_pixel(px.x, px.y);
            ++samples;
            owns += near_colour(seen, own, 6.0f / 255.0f);
            fights += near_colour(seen, other, 6.0f / 255.0f);
        }
    EXPECT_EQ(fights, 0) << "of " << samples << " samples show the yard's floor";
    EXPECT_GT(owns, samples / 3) << "of " << samples << " samples show the farmhouse's floor";
    if (const char* dir = std::getenv("TOB_UI_SHOTS"))
        tob::save_png(img, std::string(dir) + "/farmhouse.png");
}

}  // namespace
