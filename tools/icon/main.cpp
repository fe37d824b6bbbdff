// tobbelin-icon: the game's icon, drawn by the game itself: a character's head and shoulders on a
// coloured disc, written for every hicolor size as DIR/hicolor/NxN/apps/tobbelin.png.
//   tobbelin-icon --out=DIR
// Works without a display (SDL's offscreen driver); the build runs it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/tree.h"
#include "engine/platform/screenshot.h"
#include "engine/render/environment.h"
#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "engine/render/scene.h"
#include "game/colour.h"
#include "game/pawns/avatar.h"

namespace {

constexpr int MASTER = 512;
constexpr int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int CHARACTER = 1;  // dark shirt and brown hair, clear against the yellow
// The disc: the title's yellow, a shade deeper toward the bottom, with a darker rim.
constexpr const char* DISC_TOP = "ffd54f";
constexpr const char* DISC_BOTTOM = "f0a830";
constexpr const char* RIM = "b86e12";
constexpr float RADIUS = 0.47f, RIM_WIDTH = 0.03f;

// The character's upper half, lit from the front left, on a transparent background.
tob::Image render_character(tob::Renderer& r) {
    tob::Tree tree;
    auto* env = tree.root()->add<tob::WorldEnvironment>();
    env->background = tob::Background::Color;
    env->ambient_color = {0.8f, 0.82f, 0.9f};
    env->ambient_energy = 0.7f;
    auto* sun = tree.root()->add<tob::DirectionalLight3D>();
    sun->rotation = glm::radians(glm::vec3(-35.0f, -25.0f, 0.0f));
    sun->energy = 1.1f;
    auto* avatar = tree.root()->add<game::Avatar>();
    avatar->setup(CHARACTER);
    avatar->rotation.y = glm::radians(-15.0f);
    auto* camera = tree.root()->add<tob::Camera3D>();
    camera->fov_deg = 30.0f;
    const glm::vec3 eye(0.0f, 4.5f, -10.5f), at(0.0f, 3.75f, 0.0f);
    const glm::vec3 f = glm::normalize(at - eye);
    camera->position = eye;
    camera->rotation = {std::asin(f.y), std::atan2(-f.x, -f.z), 0.0f};
    camera->make_current();
    for (int i = 0; i < 30; ++i) tree.step(1.0 / 60.0);
    return r.render_image(tree.root(), {MASTER, MASTER}, true);
}

// How much of the pixel at (x, y) lies inside a circle around the centre, for smooth edges.
float coverage(float x, float y, float radius) {
    const float d = std::hypot(x + 0.5f - MASTER * 0.5f, y + 0.5f - MASTER * 0.5f);
    return std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
}

// The character over the disc, cut to the disc's round edge.
tob::Image compose(const tob::Image& character) {
    tob::Image out(MASTER, MASTER);
    const glm::vec3 top = game::colours::hex(DISC_TOP), bottom = game::colours::hex(DISC_BOTTOM);
    const glm::vec3 rim = game::colours::hex(RIM);
    const float outer = RADIUS * MASTER, inner = (RADIUS - RIM_WIDTH) * MASTER;
    for (int y = 0; y < MASTER; ++y)
        for (int x = 0; x < MASTER; ++x) {
            const float disc = coverage(float(x), float(y), outer);
            if (disc <= 0.0f) continue;
            const float face = coverage(float(x), float(y), inner);
            glm::vec3 c = glm::mix(top, bottom, float(y) / MASTER);
            const glm::vec4 fig = character.get_pixel(x, y);
            c = glm::mix(c, glm::vec3(fig), fig.a * face);
            c = glm::mix(rim, c, face);
            out.set_pixel(x, y, glm::vec4(c, disc));
        }
    return out;
}

// Averages the master into an n x n picture, weighting colours by their opacity.
tob::Image shrink(const tob::Image& master, int n) {
    tob::Image out(n, n);
    const float step = float(MASTER) / float(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            glm::vec4 sum(0.0f);
            int count = 0;
            for (int sy = int(y * step); sy < int((y + 1) * step); ++sy)
                for (int sx = int(x * step); sx < int((x + 1) * step); ++sx) {
                    const glm::vec4 p = master.get_pixel(sx, sy);
                    sum += glm::vec4(glm::vec3(p) * p.a, p.a);
                    ++count;
                }
            const float a = sum.a / float(count);
            out.set_pixel(x, y, a > 0.0f ? glm::vec4(glm::vec3(sum) / sum.a, a) : glm::vec4(0.0f));
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--out=", 0) == 0) out = a.substr(6);
    }
    std::string why;
    auto gl = tob::HeadlessGl::create({64, 64}, &why);
    auto renderer = gl ? tob::Renderer::create(&why) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "tobbelin-icon: no GL to draw the icon with: %s\n", why.c_str());
        return 1;
    }
    const tob::Image master = compose(render_character(*renderer));
    for (int n : SIZES) {
        const std::string path =
            out + "/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/tobbelin.png";
        if (!tob::save_png(n == MASTER ? master : shrink(master, n), path)) {
            std::fprintf(stderr, "tobbelin-icon: could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
