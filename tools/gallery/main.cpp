// tobbelin-gallery: contact sheets of every prop model and every character pose, for looking at.
//   tobbelin-gallery [--out=DIR] [--cell=PIXELS] [--only=props|chars|maps] [--seed=N]
// Writes DIR/props.png, DIR/chars.png, and every map from above as DIR/map0.png to DIR/map8.png
// (1280 x 720) with DIR/maps.png, a sheet of all of them. Works without a display (SDL's offscreen
// driver).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/tree.h"
#include "engine/platform/screenshot.h"
#include "engine/render/environment.h"
#include "engine/render/headless_gl.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/scene.h"
#include "engine/text/font.h"
#include "game/catalog/chars.h"
#include "game/catalog/props.h"
#include "game/identity.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/avatar.h"
#include "game/world/world_env.h"
#include "sheet.h"

namespace {

constexpr int CAPTION = 30;

struct Options {
    std::string out = ".";
    int cell = 240;
    std::string only;
    int64_t seed = 1;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* key) -> const char* {
            const std::string k = std::string("--") + key + "=";
            return a.rfind(k, 0) == 0 ? argv[i] + k.size() : nullptr;
        };
        if (const char* v = value("out")) o.out = v;
        if (const char* v = value("cell")) o.cell = std::clamp(std::atoi(v), 64, 1024);
        if (const char* v = value("only")) o.only = v;
        if (const char* v = value("seed")) o.seed = std::atoll(v);
    }
    return o;
}

// A lit studio: pale backdrop, a ground plate, a sun from the front left, and a camera that frames
// whatever stands on the plate at its origin.
class Studio {
  public:
    Studio() {
        auto* env = _tree.root()->add<tob::WorldEnvironment>();
        env->background = tob::Background::Color;
        env->background_color = {0.78f, 0.84f, 0.9f};
        env->ambient_color = {0.75f, 0.78f, 0.88f};
        env->ambient_energy = 0.55f;
        auto* sun = _tree.root()->add<tob::DirectionalLight3D>();
        sun->rotation = glm::radians(glm::vec3(-55.0f, 200.0f, 0.0f));
        sun->energy = 0.9f;
        sun->shadow_enabled = true;
        auto ground = std::make_shared<tob::Mesh>();
        ground->surfaces.push_back(tob::make_box({400.0f, 0.2f, 400.0f}));
        auto mat = std::make_shared<tob::Material>();
        mat->albedo = {0.72f, 0.72f, 0.7f, 1.0f};
        mat->roughness = 0.9f;
        ground->surfaces.back().material = mat;
        _tree.root()->add<tob::MeshInstance3D>(ground)->position = {0, -0.1f, 0};
        _camera = _tree.root()->add<tob::Camera3D>();
        _camera->fov_deg = 35.0f;
        _camera->make_current();
        _holder = _tree.root()->add<tob::Node3D>();
    }

    tob::Node3D* holder() { return _holder; }
    tob::Tree& tree() { return _tree; }

    void clear() {
        for (const auto& c : _holder->children()) c->queue_free();
        _tree.step(0.0);
    }

    // Frames a box of `size` standing on the origin, seen from the front right and above.
    void frame(glm::vec3 size) {
        const glm::vec3 centre(0.0f, size.y * 0.5f, 0.0f);
        const float r = std::max(0.5f * glm::length(size), 0.3f);
        const float dist = r / std::sin(glm::radians(_camera->fov_deg) * 0.5f) * 1.02f;
        const glm::vec3 dir = glm::normalize(glm::vec3(0.55f, 0.45f, -1.0f));
        const glm::vec3 eye = centre + dir * dist;
        _camera->position = eye;
        const glm::vec3 f = glm::normalize(centre - eye);
        _camera->rotation = {std::asin(f.y), std::atan2(-f.x, -f.z), 0.0f};
        _camera->near_plane = std::max(0.05f, dist - 3.0f * r);
        _camera->far_plane = dist + 200.0f;
    }

  private:
    tob::Tree _tree;
    tob::Camera3D* _camera;
    tob::Node3D* _holder;
};

bool props_sheet(tob::Renderer& r, tob::Font* font, const Options& o) {
    Studio studio;
    const int n = game::props::count(), cols = 10, rows = (n + cols - 1) / cols;
    gallery::ContactSheet sheet(cols, rows, {o.cell, o.cell}, CAPTION);
    sheet.title("props: " + std::to_string(n) + " models, seen from the front right", font);
    for (int t = 0; t < n; ++t) {
        studio.clear();
        studio.holder()->add_child(game::props::instance(t));
        studio.frame(game::props::size(t));
        const tob::Image pic = r.render_image(studio.tree().root(), {o.cell, o.cell});
        sheet.put(t % cols, t / cols, pic, std::to_string(t) + " " + game::props::name_of(t), font);
    }
    const std::string path = o.out + "/props.png";
    const bool ok = sheet.write_png(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

bool chars_sheet(tob::Renderer& r, tob::Font* font, const Options& o) {
    Studio studio;
    const int n = game::chars::count();
    struct Shot {
        int anim;
        bool net;
        const char* caption;
    };
    const Shot shots[] = {{game::Avatar::IDLE, false, "idle"},    {game::Avatar::WALK, false, "walk"},
                          {game::Avatar::JUMP, false, "jump"},    {game::Avatar::IDLE, true, "idle+net"},
                          {game::Avatar::WALK, true, "walk+net"}, {game::Avatar::JUMP, true, "jump+net"}};
    gallery::ContactSheet sheet(6, n, {o.cell, o.cell}, CAPTION);
    sheet.title("characters: idle, walk and jump, without and with the net", font);
    for (int ch = 0; ch < n; ++ch)
        for (int k = 0; k < 6; ++k) {
            studio.clear();
            auto* a = studio.holder()->add<game::Avatar>();
            a->setup(ch);
            a->anim = shots[k].anim;
            a->set_tool(shots[k].net);
            // Long enough for the limbs to reach the pose, and on to the widest stride of a walk.
            double best = 0.3;
            for (double t = 0.3; t < 1.3; t += 1.0 / 60.0)
                if (std::abs(game::Avatar::pose_targets(shots[k].anim, t).leg_l) >
                    std::abs(game::Avatar::pose_targets(shots[k].anim, best).leg_l))
                    best = t;
            while (a->clock() < best) studio.tree().step(1.0 / 60.0);
            studio.frame({4.0f, 7.5f, 4.0f});
            const tob::Image pic = r.render_image(studio.tree().root(), {o.cell, o.cell});
            const std::string name(game::chars::get_char(ch).name);
            sheet.put(k, ch, pic, std::to_string(ch) + " " + name + " " + shots[k].caption, font);
        }
    const std::string path = o.out + "/chars.png";
    const bool ok = sheet.write_png(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

// Each map as the world screen's top-down view shows it: its own sky and light, all props placed.
bool maps_sheet(tob::Renderer& r, tob::Font* font, const Options& o) {
    const glm::ivec2 shot{1280, 720};
    const int n = game::maps::MAP_COUNT;
    gallery::ContactSheet sheet(3, (n + 2) / 3, {shot.x / 2, shot.y / 2}, CAPTION);
    sheet.title("maps from above, props of seed " + std::to_string(o.seed), font);
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        tob::Tree tree;
        tob::CollisionWorld physics;
        auto* env = tree.root()->add<game::WorldEnv>();
        env->setup();
        auto* house = tree.root()->add<game::House>(physics);
        house->build_static(i);
        house->build_props(o.seed);
        env->apply_sky(house->def->sky.value_or("day"));
        tree.root()->add_child(game::make_topdown_camera(house->bounds))->name = "topdown";
        static_cast<tob::Camera3D*>(tree.root()->children().back().get())->make_current();
        tree.step(0.0);
        const tob::Image pic = r.render_image(tree.root(), shot);
        const std::string path = o.out + "/map" + std::to_string(i) + ".png";
        ok = tob::save_png(pic, path) && ok;
        tob::Image half(shot.x / 2, shot.y / 2);
        for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x) half.set_pixel(x, y, pic.get_pixel(x * 2, y * 2));
        sheet.put(
            i % 3, i / 3, half,
            std::to_string(i) + " " + game::maps::name_of(i) + " (" + house->def->sky.value_or("day") + ")",
            font);
        std::printf("map %d: %d draws, %d shadow draws, %d instances\n", i, r.stats().mesh_draws,
                    r.stats().shadow_draws, r.stats().instances);
    }
    const std::string path = o.out + "/maps.png";
    ok = sheet.write_png(path) && ok;
    std::printf("%s %s and the nine maps\n", ok ? "wrote" : "could not write", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    // A folder named for the sheets that does not exist yet is made, as the game's screenshots do.
    std::error_code made;
    std::filesystem::create_directories(o.out, made);
    if (made) {
        std::fprintf(stderr, "tobbelin-gallery: cannot make %s: %s\n", o.out.c_str(), made.message().c_str());
        return 1;
    }
    std::string why;
    auto gl = tob::HeadlessGl::create({64, 64}, &why);
    if (!gl) {
        std::fprintf(stderr, "tobbelin-gallery: %s\n", why.c_str());
        return 1;
    }
    // Before the renderer looks up its own font, so that both can draw the captions' Korean.
    game::use_game_font();
    auto renderer = tob::Renderer::create(&why);
    if (!renderer) {
        std::fprintf(stderr, "tobbelin-gallery: %s\n", why.c_str());
        return 1;
    }
    auto font = tob::Font::system_default();
    bool ok = true;
    if (o.only.empty() || o.only == "props") ok = props_sheet(*renderer, font.get(), o) && ok;
    if (o.only.empty() || o.only == "chars") ok = chars_sheet(*renderer, font.get(), o) && ok;
    if (o.only.empty() || o.only == "maps") ok = maps_sheet(*renderer, font.get(), o) && ok;
    return ok ? 0 : 1;
}
