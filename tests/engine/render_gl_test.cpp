/*
 * Renders small scenes offscreen and checks pixels and the renderer's counters against values
 * worked out by hand. The RenderGl helpers put environment, sun, camera and boxes into the
 * fixture's tree; a test then calls render(), or fills a FrameDesc and reads the window back when
 * it needs overlays, scaling or the cache count. The counters describe the latest draw, so they
 * are read before the next one. Derived fixtures add parameters for shadows and labels, a scene
 * under a static node for cached shadows, and a direct view of a glyph page. The cached shadow
 * tests depend on the order of their renders, since a reference picture empties the cache.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/environment.h"
#include "engine/render/gl_program.h"
#include "engine/render/label3d.h"
#include "engine/render/scene.h"
#include "engine/render/shaders.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "render_gl_fixture.h"

using namespace tob;
using namespace tob::testing;

namespace {

class RenderGl : public GlTest {
  protected:
    WorldEnvironment* env(Background bg, glm::vec3 ambient, float energy) {
        auto* e = tree->root()->add<WorldEnvironment>();
        e->background = bg;
        e->background_color = {0, 0, 0};
        e->ambient_color = ambient;
        e->ambient_energy = energy;
        return e;
    }
    DirectionalLight3D* sun(float pitch_deg, float energy, bool shadows) {
        auto* s = tree->root()->add<DirectionalLight3D>();
        // The light runs along the node's own -z, so -90 points straight down and -60 gives the
        // direction (0, -0.87, -0.5).
        s->rotation = {glm::radians(pitch_deg), 0, 0};
        s->energy = energy;
        s->shadow_enabled = shadows;
        return s;
    }
    Camera3D* top_camera(float height, float ortho_size = 0.0f) {
        auto* c = tree->root()->add<Camera3D>();
        c->position = {0, height, 0};
        c->rotation = {glm::radians(-90.0f), 0, 0};
        // A size of 0 keeps the camera's default projection. Otherwise the size is the world
        // height in view: 10 units over the 90 rows make 9 pixels per unit, so x = 2 lands 18
        // pixels right of the middle, at column 98.
        if (ortho_size > 0) {
            c->projection = Projection::Orthographic;
            c->ortho_size = ortho_size;
        }
        c->make_current();
        return c;
    }
    // A colour as it is, whatever the light.
    static MaterialRef flat(glm::vec4 albedo) {
        auto m = std::make_shared<Material>();
        m->albedo = albedo;
        m->unshaded = true;
        return m;
    }
    MeshInstance3D* box(glm::vec3 pos, glm::vec3 size, MaterialRef m) {
        auto* b = tree->root()->add<MeshInstance3D>(box_mesh(size, std::move(m)));
        b->position = pos;
        return b;
    }
    // Pixel (x right, y down) where a world point lands for the current camera.
    glm::ivec2 pixel_of(const Camera3D& c, glm::vec3 p) {
        CameraView v;
        // The view is filled from the camera's own fields with the aspect of SIZE, so the result
        // holds for pictures of that size alone.
        v.world = c.global_transform();
        v.projection = c.projection;
        v.fov_deg = c.fov_deg;
        v.ortho_size = c.ortho_size;
        v.near_plane = c.near_plane;
        v.far_plane = c.far_plane;
        v.aspect = float(SIZE.x) / float(SIZE.y);
        const glm::vec3 w = glm::project(p, v.view(), v.projection_matrix(), glm::vec4(0, 0, SIZE.x, SIZE.y));
        // glm::project counts y from the bottom, while images count rows from the top: y = 0.4
        // becomes row 89.
        return {static_cast<int>(w.x), SIZE.y - 1 - static_cast<int>(w.y)};
    }
};

TEST_F(RenderGl, LitTopFaceHasAlbedoTimesAmbientPlusSun) {
    env(Background::Color, {1, 1, 1}, 0.25f);
    sun(-90.0f, 0.6f, true);
    top_camera(10.0f);
    const glm::vec3 albedo(0.8f, 0.3f, 0.2f);
    box({0, 0, 0}, {6, 1, 6}, colour_material(glm::vec4(albedo, 1)));
    const Image img = render();
    glm::vec3 want;
    // Light is added up in linear space and shown in sRGB: red 0.8 is 0.604 linear, times 0.85 is
    // 0.513, which shows as about 0.74. Scaling 0.8 directly would give 0.68.
    for (int i = 0; i < 3; ++i) want[i] = linear_to_srgb(srgb_to_linear(albedo[i]) * (0.25f + 0.6f));
    EXPECT_TRUE(near_colour(img.get_pixel(80, 45), want));
    EXPECT_TRUE(near_colour(img.get_pixel(2, 2), {0, 0, 0}));  // flat black background around it
}

TEST_F(RenderGl, UnshadedAndEmissiveSurfacesIgnoreTheLight) {
    env(Background::Color, {1, 1, 1}, 0.0f);
    top_camera(10.0f, 10.0f);
    auto unshaded = std::make_shared<Material>();
    unshaded->albedo = {0.2f, 0.6f, 0.9f, 1};
    unshaded->unshaded = true;
    auto glowing = std::make_shared<Material>();
    glowing->albedo = {0, 0, 0, 1};
    glowing->emission = {1, 0.5f, 0};
    glowing->emission_energy = 1.0f;
    box({-2, 0, 0}, {3, 1, 3}, unshaded);
    box({2, 0, 0}, {3, 1, 3}, glowing);
    const Image img = render();
    EXPECT_TRUE(near_colour(img.get_pixel(80 - 18, 45), {0.2f, 0.6f, 0.9f}));
    EXPECT_TRUE(near_colour(img.get_pixel(80 + 18, 45), {1, 0.5f, 0}));
}

TEST_F(RenderGl, SkyShadesFromTopThroughHorizonToGroundButAFlatBackgroundIsOneColour) {
    auto* e = env(Background::Sky, {1, 1, 1}, 0.5f);
    e->sky.top_color = {0.1f, 0.2f, 0.9f};
    e->sky.horizon_color = {0.9f, 0.9f, 1.0f};
    e->sky.ground_horizon_color = {0.9f, 0.9f, 1.0f};
    e->sky.ground_bottom_color = {0.2f, 0.5f, 0.2f};
    tree->root()->add<Camera3D>()->make_current();  // looking along -z at the horizon
    Image img = render();
    // 35 degrees up the sky is mostly its top colour; just above the horizon, the horizon colour.
    EXPECT_TRUE(near_colour(img.get_pixel(80, 0), e->sky.top_color, 0.13f));
    // A level camera puts the horizon between rows 44 and 45, so row 43 lies just above it, where
    // the gradient has hardly started.
    EXPECT_TRUE(near_colour(img.get_pixel(80, 43), e->sky.horizon_color, 0.05f));
    EXPECT_TRUE(near_colour(img.get_pixel(80, 89), e->sky.ground_bottom_color, 0.03f));

    e->background = Background::Color;
    // A colour this dark needs the tighter tolerance below: the default of 3/255 is about 0.012
    // and would accept black in place of 0.01.
    e->background_color = {0.01f, 0.01f, 0.04f};
    img = render();
    for (glm::ivec2 p : {glm::ivec2(80, 0), glm::ivec2(80, 45), glm::ivec2(80, 89), glm::ivec2(0, 0)})
        EXPECT_TRUE(near_colour(img.get_pixel(p.x, p.y), e->background_color, 1.5f / 255.0f));
}

TEST_F(RenderGl, AlphaCutDropsTexelsBelowTheThresholdWithNearestSampling) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(10.0f, 10.0f);
    auto tex = std::make_shared<Image>(2, 1);
    // On the top face u grows along +x, so this texel covers the left half of the box and the
    // opaque one the right half. The box is 72 pixels wide, with the seam at column 80.
    tex->set_pixel(0, 0, {1, 1, 1, 0.2f});
    tex->set_pixel(1, 0, {1, 1, 1, 1});
    auto m = std::make_shared<Material>();
    m->albedo = {1, 1, 1, 1};
    m->texture = tex;
    m->transparency = Transparency::AlphaCut;
    m->unshaded = true;
    box({0, 0, 0}, {8, 1, 8}, m);
    const Image img = render();
    EXPECT_TRUE(near_colour(img.get_pixel(80 - 3, 45), {0, 0, 0}));  // cut: background shows
    EXPECT_TRUE(near_colour(img.get_pixel(80 + 3, 45), {1, 1, 1}));
    EXPECT_TRUE(near_colour(img.get_pixel(80 + 30, 45), {1, 1, 1}));  // nearest: no fade across the texel
}

TEST_F(RenderGl, AlphaBlendMixesWithWhatIsBehind) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(10.0f, 10.0f);
    auto glass = std::make_shared<Material>(*flat({1, 0, 0, 0.5f}));
    glass->transparency = Transparency::AlphaBlend;
    box({0, 0, 0}, {8, 1, 8}, flat({0, 0, 1, 1}));
    box({0, 2, 0}, {4, 1, 4}, glass);
    const Image img = render();
    // Blending works on display values: half red over blue gives 0.5 of both. A blend in linear
    // space would show about 0.735.
    EXPECT_TRUE(near_colour(img.get_pixel(80, 45), {0.5f, 0, 0.5f}, 4.0f / 255.0f));
    EXPECT_TRUE(near_colour(img.get_pixel(80 + 25, 45), {0, 0, 1}));
}

TEST_F(RenderGl, AFadedModelLetsWhatIsBehindThroughAnEvenDither) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(10.0f, 10.0f);
    box({0, 0, 0}, {9, 1, 9}, flat({0, 0, 1, 1}));
    // A parent's fade reaches the meshes below it.
    auto* holder = tree->root()->add<Node3D>();
    holder->add<MeshInstance3D>(box_mesh({6, 1, 6}, flat({1, 0, 0, 1})))->position = {0, 2, 0};

    struct Case {
        float fade;
        int shown_of_16;  // pixels of the model left in each 4x4 block
    };
    // The count follows 16 * (1 - fade) in whole pixels: 0.25 leaves 12, and 0.9 leaves 1.6, which
    // comes out as 2. The ends are exact: 0 hides nothing and 1 hides the whole model.
    for (const Case c : {Case{0.0f, 16}, Case{0.25f, 12}, Case{0.5f, 8}, Case{0.9f, 2}, Case{1.0f, 0}}) {
        holder->fade = c.fade;
        const Image img = render();
        // Every 4x4 block of the model's middle shows the same pattern, red over blue.
        std::vector<bool> first;
        // The sampled area, columns 64 to 95 and rows 36 to 51, lies inside the model, which
        // covers columns 53 to 106 and rows 18 to 71. No edge can change a block's count.
        for (int by = 36; by < 52; by += 4)
            for (int bx = 64; bx < 96; bx += 4) {
                std::vector<bool> block;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        const glm::vec4 px = img.get_pixel(bx + x, by + y);
                        const bool red = near_colour(px, {1, 0, 0});
                        // A pixel is one colour or the other; a mixed one would mean blending
                        // instead of dithering, and counting would make no sense.
                        ASSERT_TRUE(red || near_colour(px, {0, 0, 1})) << "fade " << c.fade;
                        block.push_back(red);
                    }
                EXPECT_EQ(std::count(block.begin(), block.end(), true), c.shown_of_16) << "fade " << c.fade;
                if (first.empty()) first = block;
                EXPECT_EQ(block, first) << "fade " << c.fade;
            }
    }
}

TEST_F(RenderGl, AModelFadedAwayStillCastsItsShadow) {
    env(Background::Color, {1, 1, 1}, 0.2f);
    sun(-90.0f, 0.8f, true);
    top_camera(10.0f, 10.0f);
    box({0, 0, 0}, {9, 1, 9}, colour_material({1, 1, 1, 1}));
    // The camera and the sun both look straight down, so the centre pixel sees the ground through
    // the vanished model exactly where its shadow falls.
    box({0, 3, 0}, {3, 1, 3}, colour_material({1, 0, 0, 1}))->fade = 1.0f;
    const Image img = render();
    const glm::vec4 under = img.get_pixel(80, 45), beside = img.get_pixel(80 + 30, 45);
    EXPECT_TRUE(near_colour(beside, glm::vec3(1.0f)));
    // In shadow the ambient 0.2 alone is left, which shows as about 0.48; the lit ground gets 0.2
    // + 0.8 = 1 and shows white.
    EXPECT_LT(under.r, 0.7f);
    EXPECT_NEAR(under.r, under.g, 2.0f / 255.0f);  // the ground in shadow, not the model
}

TEST_F(RenderGl, AFadedInstanceIsDrawnApartAndGoneOneNotAtAllWhileTheRestStayBatched) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(60.0f, 60.0f);
    auto mesh = box_mesh({1, 1, 1}, colour_material({1, 1, 1, 1}));
    std::vector<MeshInstance3D*> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(tree->root()->add<MeshInstance3D>(mesh));
        all.back()->position = {float(i) * 3 - 15, 0, 0};
    }
    // Seven boxes stay whole and share one draw, the two at 0.5 share a second, and the one at 1
    // is left out: 2 draws and 7 + 2 = 9 instances.
    all[0]->fade = 0.5f;
    all[1]->fade = 0.5f;
    all[2]->fade = 1.0f;
    render();
    EXPECT_EQ(renderer->stats().mesh_draws, 2);
    EXPECT_EQ(renderer->stats().instances, 9);
}

TEST_F(RenderGl, SameMeshAndMaterialIsOneInstancedDrawWhateverTheCount) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(60.0f, 60.0f);
    auto mesh = box_mesh({1, 1, 1}, colour_material({1, 1, 1, 1}));
    for (int i = 0; i < 100; ++i)
        tree->root()->add<MeshInstance3D>(mesh)->position = {float(i % 10) * 3 - 15, 0,
                                                             float(i / 10) * 3 - 15};
    render();
    EXPECT_EQ(renderer->stats().mesh_draws, 1);
    EXPECT_EQ(renderer->stats().instances, 100);

    // A second material is a second draw, however the instances interleave.
    auto red = colour_material({1, 0, 0, 1});
    // Environment and camera are children 0 and 1 and the boxes follow from 2, so a step of 2
    // turns every second box red; the cast passes over the environment. The override sits on the
    // instance and leaves the shared mesh alone.
    for (size_t i = 0; i < tree->root()->child_count(); i += 2)
        if (auto* mi = dynamic_cast<MeshInstance3D*>(tree->root()->child(i))) mi->material_override = red;
    render();
    EXPECT_EQ(renderer->stats().mesh_draws, 2);
    EXPECT_EQ(renderer->stats().instances, 100);
}

TEST_F(RenderGl, AMeshCastsInOneDrawPerCascadeUnlessSomeSurfaceCastsNone) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    sun(-60.0f, 1.0f, true);
    auto* cam = tree->root()->add<Camera3D>();
    cam->position = {0, 3, 10};
    cam->make_current();
    auto mesh = std::make_shared<Mesh>();
    auto glass = std::make_shared<Material>();
    glass->transparency = Transparency::AlphaBlend;
    glass->albedo = {1, 1, 1, 0.5f};
    for (int i = 0; i < 3; ++i) {
        // Different albedos keep the three surfaces from sharing a colour draw, so the 5 instances
        // need 3 draws. A shadow needs depth alone, so there the surfaces go together: 2 cascades,
        // 2 draws.
        mesh->surfaces.push_back(test_box({1, 1, 1}, colour_material({0.3f * i, 0.5f, 0.5f, 1})));
        for (auto& v : mesh->surfaces.back().vertices) v.position.x += float(i) * 1.5f;
    }
    for (int i = 0; i < 5; ++i) tree->root()->add<MeshInstance3D>(mesh)->position = {float(i) * 5 - 10, 0, 0};
    render();
    EXPECT_EQ(renderer->stats().mesh_draws, 3);
    EXPECT_EQ(renderer->stats().shadow_draws, 2);
    // A see-through surface casts nothing: the others then cast surface by surface.
    mesh->surfaces.push_back(test_box({1, 1, 1}, glass));
    auto second = std::make_shared<Mesh>(*mesh);
    for (size_t i = 0; i < tree->root()->child_count(); ++i)
        if (auto* mi = dynamic_cast<MeshInstance3D*>(tree->root()->child(i))) mi->mesh = second;
    render();
    EXPECT_EQ(renderer->stats().mesh_draws, 4);
    // The 3 casting surfaces times 2 cascades; the glass adds a colour draw but no shadow draw.
    EXPECT_EQ(renderer->stats().shadow_draws, 6);
}

TEST_F(RenderGl, InstancesOutsideTheViewAreNotDrawn) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(20.0f, 10.0f);
    auto mesh = box_mesh({1, 1, 1}, colour_material({1, 1, 1, 1}));
    tree->root()->add<MeshInstance3D>(mesh);
    tree->root()->add<MeshInstance3D>(mesh)->position = {200, 0, 0};
    auto* hidden = tree->root()->add<MeshInstance3D>(mesh);
    hidden->visible = false;
    render();
    EXPECT_EQ(renderer->stats().instances, 1);
}

struct ShadowCase {
    const char* name;
    bool ortho;
    float distance;  // how far ahead of the camera the scene stands
};

class RenderShadow : public RenderGl, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(RenderShadow, AFloatingBoxDarkensTheGroundBeneathIt) {
    const ShadowCase& c = GetParam();
    env(Background::Color, {1, 1, 1}, 0.3f);
    sun(-60.0f, 1.0f, true);
    const glm::vec3 at(0, 0, -c.distance);
    Camera3D* cam = nullptr;
    if (c.ortho) {
        cam = top_camera(30.0f, 20.0f);
    } else {
        cam = tree->root()->add<Camera3D>();
        cam->position = {0, 8, 0};
        // The pitch aims the centre of the view at the foot of the scene: 8 up and 12 away give
        // about -34 degrees, 45 away about -10.
        cam->rotation = {-std::atan2(8.0f, c.distance), 0, 0};
        cam->make_current();
    }
    const glm::vec3 grey(0.7f);
    box(at + glm::vec3(0, -0.5f, 0), {60, 1, 60}, colour_material(glm::vec4(grey, 1)));
    // The box spans heights 2 to 4 and the light drifts 0.577 toward -z per unit of fall, so the
    // shadow reaches from about z = -0.16 to -3.31 relative to the scene. The sample at -2.1 lies
    // in it and, seen from above, clear of the box, whose own footprint ends at -1.
    box(at + glm::vec3(0, 3, 0), {2, 2, 2}, colour_material({0.9f, 0.1f, 0.1f, 1}));
    // Light runs along (0, -0.87, -0.5): the shadow falls toward -z, partly past the box's footprint.
    const glm::vec3 shadowed = at + glm::vec3(0, 0, -2.1f), lit = at + glm::vec3(5, 0, 4);
    const Image img = render();
    const glm::ivec2 ps = pixel_of(*cam, shadowed), pl = pixel_of(*cam, lit);
    const glm::vec3 s = img.get_pixel(ps.x, ps.y), l = img.get_pixel(pl.x, pl.y);
    glm::vec3 want_lit, want_dark;
    for (int i = 0; i < 3; ++i) {
        const float a = srgb_to_linear(grey[i]);
        // The sun hits level ground at 60 degrees, so its share is sin 60 = 0.866. Grey 0.7 is
        // 0.448 linear: lit it shows as about 0.75, with ambient alone as about 0.40.
        want_lit[i] = linear_to_srgb(a * (0.3f + 0.866f));
        want_dark[i] = linear_to_srgb(a * 0.3f);
    }
    EXPECT_TRUE(near_colour(glm::vec4(l, 1), want_lit, 4.0f / 255.0f)) << c.name;
    EXPECT_TRUE(near_colour(glm::vec4(s, 1), want_dark, 6.0f / 255.0f)) << c.name;
    EXPECT_GT(renderer->stats().shadow_draws, 0);
}

INSTANTIATE_TEST_SUITE_P(Cameras, RenderShadow,
                         ::testing::Values(ShadowCase{"top", true, 0.0f}, ShadowCase{"near", false, 12.0f},
                                           ShadowCase{"far", false, 45.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
    bool no_depth_test;
    bool expect_seen;
};

class RenderLabel : public RenderGl, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(RenderLabel, ALabelBehindABoxShowsOnlyWithoutDepthTest) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    auto* cam = tree->root()->add<Camera3D>();
    cam->position = {0, 0, 10};
    cam->make_current();
    auto wall = std::make_shared<Material>();
    wall->albedo = {0, 0, 1, 1};
    wall->unshaded = true;
    box({0, 0, 0}, {20, 20, 1}, wall);
    auto* label = tree->root()->add<Label3D>();
    label->position = {0, 0, -3};
    label->text = "가나다";
    label->font_size = 64;
    label->outline_size = 6;
    label->pixel_size = 0.1f;
    label->modulate = {0, 1, 0, 1};
    label->no_depth_test = GetParam().no_depth_test;
    const Image img = render();
    int green = 0, black = 0;
    for (int y = 0; y < SIZE.y; ++y)
        for (int x = 0; x < SIZE.x; ++x) {
            const glm::vec4 p = img.get_pixel(x, y);
            green += p.g > 0.9f && p.b < 0.1f;
            black += p.r + p.g + p.b < 0.05f;
        }
    if (GetParam().expect_seen) {
        EXPECT_GT(green, 100);
        EXPECT_GT(black, 100);  // the outline
    } else {
        EXPECT_EQ(green, 0);
    }
}

// Rows of the picture that hold some of the label's green.
int green_rows(const Image& img, glm::ivec2 size) {
    // Measures how tall the label shows. A row counts once however much green it holds, and rows
    // that hold none, such as a gap between strokes, are left out.
    int rows = 0;
    for (int y = 0; y < size.y; ++y) {
        bool any = false;
        for (int x = 0; x < size.x && !any; ++x) {
            const glm::vec4 p = img.get_pixel(x, y);
            any = p.g > 0.9f && p.b < 0.1f && p.r < 0.1f;
        }
        rows += any;
    }
    return rows;
}

TEST_F(RenderGl, ALabelCloseByShrinksToItsViewAngleAndAFarOneGrowsToItsLeastAngle) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    auto* cam = tree->root()->add<Camera3D>();
    cam->position = {0, 0, 10};
    cam->make_current();
    auto* label = tree->root()->add<Label3D>();
    label->text = "가";
    label->font_size = 64;
    label->pixel_size = 0.01f;
    label->modulate = {0, 1, 0, 1};
    label->no_depth_test = true;
    // Each call sets all three values anew, so the order of the calls doesn't matter. An angle of
    // 0 stands for no limit.
    auto rows_at = [&](float z, float max_angle, float min_angle = 0.0f) {
        label->position = {0, 0, z};
        label->max_view_angle = max_angle;
        label->min_view_angle = min_angle;
        return green_rows(render(), SIZE);
    };
    // 0.64 units of text 1.5 units away rise about 0.4 rad; the limit holds them to 0.1.
    const int near_free = rows_at(8.5f, 0.0f), near_held = rows_at(8.5f, 0.1f);
    EXPECT_GT(near_free, 0);
    EXPECT_LT(near_held, near_free / 2);
    EXPECT_GT(near_held, 0);
    // 20 units away the text rises about 0.03 rad, under the limit: unchanged.
    EXPECT_EQ(rows_at(-10.0f, 0.1f), rows_at(-10.0f, 0.0f));
    // 40 units away it rises 0.016 rad; a least angle of 0.06 holds it that tall. Close by it
    // rises more than that: unchanged.
    EXPECT_GT(rows_at(-30.0f, 0.0f, 0.06f), rows_at(-30.0f, 0.0f) * 3);
    EXPECT_EQ(rows_at(8.0f, 0.0f, 0.06f), rows_at(8.0f, 0.0f));
}

// Rows of the window that hold some green: the first and the last, or none.
std::optional<std::pair<int, int>> green_span(const Image& img, glm::ivec2 size) {
    std::optional<std::pair<int, int>> span;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const glm::vec4 p = img.get_pixel(x, y);
            if (p.g > 0.9f && p.b < 0.1f && p.r < 0.1f) {
                // Rows are visited from the top, so the first hit fixes the start and later ones
                // move the end alone. One green pixel settles a row.
                span = span ? std::make_pair(span->first, y) : std::make_pair(y, y);
                break;
            }
        }
    return span;
}

// Labels that keep clear are lifted off the interface's keep-out areas and off each other, and
// left out where no place near theirs is clear; the others draw where they are.
TEST_F(RenderGl, LabelsThatKeepClearStayOffKeepOutAreasAndOffEachOther) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    auto* cam = tree->root()->add<Camera3D>();
    cam->position = {0, 0, 10};
    cam->make_current();
    auto make = [&](float z) {
        auto* l = tree->root()->add<Label3D>();
        l->text = "가";
        l->font_size = 64;
        l->pixel_size = 0.02f;
        l->modulate = {0, 1, 0, 1};
        l->no_depth_test = true;
        l->position = {0, 0, z};
        return l;
    };
    auto frame = [&](const Canvas& canvas) {
        FrameDesc f;
        f.world = tree->root();
        f.size = SIZE;
        f.overlays = {&canvas};
        renderer->draw(f);
        return green_span(Renderer::read_window(SIZE), SIZE);
    };
    Label3D* near = make(0.0f);
    near->keep_clear = true;
    const Canvas nothing;
    const auto alone = frame(nothing);
    ASSERT_TRUE(alone);
    const int tall = alone->second - alone->first + 1;

    // A second one just behind it stands above it, not on it.
    Label3D* behind = make(-0.5f);
    behind->keep_clear = true;
    const auto both = frame(nothing);
    ASSERT_TRUE(both);
    // The one behind is 10.5 units away instead of 10 and thus about 5 percent smaller, so two
    // full heights less 4 rows is the least the pair may span.
    EXPECT_GE(both->second - both->first + 1, 2 * tall - 4);
    EXPECT_EQ(both->second, alone->second);
    behind->visible = false;

    // A banner across the label's middle: the label is lifted above it.
    Canvas banner;
    const float mid = float(alone->first + alone->second) / 2.0f;
    banner.keep_labels_off({{0.0f, mid - 3.0f}, {float(SIZE.x), 6.0f}});
    const auto lifted = frame(banner);
    ASSERT_TRUE(lifted);
    EXPECT_LT(lifted->second, mid - 3.0f);
    // One covering the whole view leaves it out; a label that does not keep clear draws anyway.
    Canvas cover;
    cover.keep_labels_off({{0.0f, 0.0f}, glm::vec2(SIZE)});
    EXPECT_FALSE(frame(cover));
    near->keep_clear = false;
    EXPECT_EQ(frame(cover), alone);
}

INSTANTIATE_TEST_SUITE_P(DepthTest, RenderLabel,
                         ::testing::Values(LabelCase{true, true}, LabelCase{false, false}));

TEST_F(RenderGl, RenderScaleStretchesALowerResolutionPictureOverTheWindow) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(10.0f, 10.0f);
    auto m = std::make_shared<Material>();
    m->albedo = {1, 0.5f, 0, 1};
    m->unshaded = true;
    box({0, 0, 0}, {4, 1, 4}, m);
    FrameDesc f;
    f.world = tree->root();
    f.size = SIZE;
    f.render_scale = 0.5f;
    renderer->draw(f);
    const Image img = Renderer::read_window(SIZE);
    EXPECT_TRUE(near_colour(img.get_pixel(80, 45), {1, 0.5f, 0}));
    EXPECT_TRUE(near_colour(img.get_pixel(150, 45), {0, 0, 0}));
    // Bilinear: the box's edge passes through blended pixels rather than a hard step.
    int blended = 0;
    // The walk goes from the box's middle past its right edge at column 98. In the 80 x 45 picture
    // the nearest texel centres map to 97 and 99, so window pixels 97 and 98 fall between a red of
    // 1 and a red of 0.
    for (int x = 80; x < 160; ++x) {
        const float r = img.get_pixel(x, 45).r;
        blended += r > 0.05f && r < 0.95f;
    }
    EXPECT_GE(blended, 1);
}

TEST_F(RenderGl, GpuCopiesOfFreedMeshesAreReleased) {
    env(Background::Color, {1, 1, 1}, 1.0f);
    top_camera(10.0f, 10.0f);
    auto* b = box({0, 0, 0}, {1, 1, 1}, colour_material({1, 1, 1, 1}));
    FrameDesc f{tree->root(), SIZE};
    renderer->draw(f);
    EXPECT_EQ(renderer->cache().mesh_count(), 1u);
    // queue_free marks the node and the step removes it, and with it the last reference to the
    // mesh; b must not be used after that.
    b->queue_free();
    tree->step(0.016);
    renderer->draw(f);
    EXPECT_EQ(renderer->cache().mesh_count(), 0u);
}

TEST_F(RenderGl, ShadersAlsoBuildAsGlslEs300) {
    // A desktop GL context takes ES 3.00 sources only where this extension is present; without it
    // a failed build would say nothing about the shaders.
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "the driver takes no ES 3.00 shaders";
    const char* pairs[][2] = {{shaders::MESH_VS, shaders::MESH_FS},
                              {shaders::DEPTH_VS, shaders::DEPTH_FS},
                              {shaders::SKY_VS, shaders::SKY_FS},
                              {shaders::FLAT_VS, shaders::FLAT_FS}};
    for (auto& p : pairs) {
        GlProgram prog;
        std::string err;
        EXPECT_TRUE(prog.build(p[0], p[1], true, &err)) << err;
    }
    // Three switches alone and then together, in both dialects, make 8 builds. Each define ends in
    // a newline because the directives must stand on lines of their own.
    for (const char* defines : {"#define DISCARD\n", "#define SHADOWS\n", "#define TEXTURE\n",
                                "#define DISCARD\n#define SHADOWS\n#define TEXTURE\n"})
        for (bool es : {false, true}) {
            GlProgram prog;
            std::string err;
            EXPECT_TRUE(prog.build(shaders::MESH_VS, shaders::MESH_FS, es, &err, defines)) << defines << err;
        }
}

// A ground and a floating box under a static node, lit by a shadowing sun and seen in perspective.
class RenderStaticShadow : public RenderGl {
  protected:
    void SetUp() override {
        RenderGl::SetUp();
        // A skip or failed assertion in the base SetUp returns from that function alone, so this
        // one has to stop by itself when there is no renderer.
        if (!renderer) return;
        env(Background::Color, {1, 1, 1}, 0.3f);
        sun(-60.0f, 1.0f, true);
        cam = tree->root()->add<Camera3D>();
        cam->position = {0, 8, 0};
        cam->rotation = {-std::atan2(8.0f, 12.0f), 0, 0};
        cam->make_current();
        level = tree->root()->add<Node3D>();
        level->is_static = true;
        auto* ground =
            level->add<MeshInstance3D>(box_mesh({60, 1, 60}, colour_material({0.7f, 0.7f, 0.7f, 1})));
        ground->position = {0, -0.5f, -12};
        floating = level->add<MeshInstance3D>(box_mesh({2, 2, 2}, colour_material({0.9f, 0.1f, 0.1f, 1})));
        floating->position = {0, 3, -12};
    }
    // The same scene drawn with every caster drawn afresh, as without the cache.
    Image reference() {
        // Without the flag the cached shadows are given up, so the next render() draws them again.
        // The counters are then those of this draw: read what you need before calling it.
        level->is_static = false;
        const Image img = render();
        level->is_static = true;
        return img;
    }
    static int differing(const Image& a, const Image& b) {
        int n = 0;
        // Counts stored values rather than pixels, and lets a difference of 1 pass as rounding.
        // Both pictures must have the same size.
        for (size_t i = 0; i < a.pixels.size(); ++i) n += std::abs(a.pixels[i] - b.pixels[i]) > 1;
        return n;
    }
    float brightness(const Image& img, glm::vec3 world) {
        // Looks through the camera as it stands now, so the picture has to be drawn from this
        // place. Green tells ground from casters: 0.7 against 0.1.
        const glm::ivec2 p = pixel_of(*cam, world);
        return img.get_pixel(p.x, p.y).g;
    }
    Camera3D* cam = nullptr;
    Node3D* level = nullptr;
    MeshInstance3D* floating = nullptr;
};

TEST_F(RenderStaticShadow, AreDrawnOnceAndLookAsIfDrawnEveryFrame) {
    // Drawn first, since it empties the cache: the render after it then has to fill both cascades,
    // which makes the 2 redraws.
    const Image want = reference();
    const Image first = render();
    EXPECT_EQ(renderer->stats().static_shadow_redraws, 2);
    const Image second = render();
    EXPECT_EQ(renderer->stats().static_shadow_redraws, 0);
    EXPECT_EQ(renderer->stats().shadow_draws, 0);
    EXPECT_EQ(differing(first, want), 0);
    EXPECT_EQ(differing(second, want), 0);
    // Under the box, toward -z as the light falls: in shadow either way.
    EXPECT_LT(brightness(second, {0, 0, -14.1f}), brightness(second, {5, 0, -8}) * 0.6f);
}

TEST_F(RenderStaticShadow, AreKeptWhileTheCameraMovesALittleAndRedrawnWhenItGoesFar) {
    render();
    struct Move {
        float dx;
        bool redrawn;
    };
    for (const Move m : {Move{0.4f, false}, Move{0.9f, false}, Move{40.0f, true}}) {
        cam->position.x = m.dx;
        const Image want = reference();
        render();  // the reference drew the cache away; this one fills it for this place
        // Going back to 0 puts another place between filling the cache and the measured render.
        // For 40 that forces a redraw on return, while for 0.4 and 0.9 the same cache serves both
        // places.
        cam->position.x = 0.0f;
        render();
        cam->position.x = m.dx;
        const Image got = render();
        EXPECT_EQ(renderer->stats().static_shadow_redraws > 0, m.redrawn) << m.dx;
        EXPECT_EQ(differing(got, want), 0) << m.dx;
    }
}

TEST_F(RenderStaticShadow, AMovingCasterLeavesNoShadowWhereItWas) {
    auto* pawn =
        tree->root()->add<MeshInstance3D>(box_mesh({1, 1, 1}, colour_material({0.1f, 0.1f, 0.9f, 1})));
    pawn->position = {-4.0f, 2.0f, -10.0f};
    render();
    // A step within a tile, across tiles, and far across the square.
    for (float x : {-3.8f, -1.0f, 6.0f, -7.0f}) {
        pawn->position.x = x;
        const Image got = render();
        // No static redraw, and yet the same picture as a fresh one: the old shadow is taken away
        // by restoring what lay under it.
        EXPECT_EQ(renderer->stats().static_shadow_redraws, 0) << x;
        EXPECT_EQ(differing(got, reference()), 0) << x;
        // It also lays down the pawn's shadow at this x, the one the next step has to remove.
        // Without it the next redraw count could not be 0.
        render();  // the reference drew the cache away
    }
}

TEST_F(RenderStaticShadow, AMovingCasterTooLargeToSaveUnderIsDrawnOverAndThenTheSquareAnew) {
    render();
    // Wide enough to cover more of the squares than their saved tiles can hold, and inside the
    // static casters' bounds, so the depth range stays.
    auto* pawn =
        tree->root()->add<MeshInstance3D>(box_mesh({56, 0.5f, 56}, colour_material({0.1f, 0.1f, 0.9f, 1})));
    // It spans x from -28 to 28, z from -40 to 16 and heights 1.75 to 2.25, within the ground's 60
    // by 60 and under the floating box's top at 4.
    pawn->position = {0.0f, 2.0f, -12.0f};
    render();
    EXPECT_EQ(renderer->stats().static_shadow_redraws, 0);
    pawn->visible = false;
    const Image got = render();
    EXPECT_GT(renderer->stats().static_shadow_redraws, 0);
    EXPECT_EQ(differing(got, reference()), 0);
}

TEST_F(RenderStaticShadow, AStaticCasterThatChangesIsDrawnAgainAndAMovingOneEveryFrame) {
    render();
    floating->position.x = 4.0f;
    const Image moved = render();
    EXPECT_EQ(renderer->stats().static_shadow_redraws, 2);
    EXPECT_LT(brightness(moved, {4, 0, -14.1f}), brightness(moved, {0, 0, -14.1f}) * 0.6f);

    auto* pawn =
        tree->root()->add<MeshInstance3D>(box_mesh({1, 1, 1}, colour_material({0.1f, 0.1f, 0.9f, 1})));
    for (float x : {-4.0f, -7.0f}) {
        pawn->position = {x, 2.0f, -10.0f};
        const Image img = render();
        EXPECT_EQ(renderer->stats().static_shadow_redraws, 0);
        EXPECT_GT(renderer->stats().shadow_draws, 0);
        // The pawn's middle is 2 up, so its shadow's centre lies 2 * 0.577 = 1.15 further toward
        // -z, at -11.15. The mirrored x is the loop's other place, -7 for -4 and back; in the
        // second round it proves the first shadow is gone.
        const float here = brightness(img, {x, 0, -11.15f}),
                    there = brightness(img, {-11.0f - x, 0, -11.15f});
        EXPECT_LT(here, there * 0.6f) << x;
    }
}

}  // namespace

namespace {

// The top-left corner of a coverage page drawn texel for pixel over the window: white where
// covered, the black clear elsewhere.
class RenderCoverage : public GlTest {
  protected:
    Image draw(const std::shared_ptr<Image>& page) {
        Canvas canvas;
        // The share of the page that SIZE pixels cover, so one texel lands on one pixel and cell
        // positions can be used as pixel positions. A page 640 wide gives 160 / 640 = 0.25 across.
        // The page must be at least as large as the window.
        const glm::vec2 corner = glm::vec2(SIZE) / glm::vec2(page->width, page->height);
        canvas.image({{0, 0}, glm::vec2(SIZE)}, page, glm::vec4(1.0f), {{0, 0}, corner});
        FrameDesc f{tree->root(), SIZE};
        f.overlays = {&canvas};
        renderer->draw(f);
        return Renderer::read_window(SIZE);
    }
};

TEST_F(RenderCoverage, EachNewCellReachesTheScreenAndEarlierOnesStay) {
    GlyphAtlas atlas;
    const std::vector<uint8_t> full(100, 255), half(100, 128);
    const GlyphAtlas::Cell a = atlas.place(4, 3);
    GlyphAtlas::write(a, 4, 3, full.data(), 4);
    // This draw puts the page on the GPU, so the cells written later have to reach a texture that
    // already exists.
    Image img = draw(a.page);
    EXPECT_TRUE(near_colour(img.get_pixel(a.at.x + 1, a.at.y + 1), {1, 1, 1}));
    EXPECT_TRUE(near_colour(img.get_pixel(a.at.x + 5, a.at.y + 1), {0, 0, 0}));

    // Cells on another shelf and further along the first, uploaded as one changed rectangle.
    const GlyphAtlas::Cell b = atlas.place(5, 20), c = atlas.place(2, 3);
    ASSERT_EQ(b.page, a.page);
    ASSERT_EQ(c.page, a.page);
    GlyphAtlas::write(b, 5, 20, half.data(), 5);
    GlyphAtlas::write(c, 2, 3, full.data(), 2);
    img = draw(a.page);
    // The far corners are sampled, (4, 19) of 5 x 20 and (1, 2) of 2 x 3, as an upload cut short
    // by a row or column would miss them first. Coverage 128 shows as 128 / 255, without an sRGB
    // curve.
    EXPECT_NEAR(img.get_pixel(b.at.x + 4, b.at.y + 19).r, 128.0f / 255.0f, 2.0f / 255.0f);
    EXPECT_TRUE(near_colour(img.get_pixel(c.at.x + 1, c.at.y + 2), {1, 1, 1}));
    EXPECT_TRUE(near_colour(img.get_pixel(a.at.x + 3, a.at.y + 2), {1, 1, 1}));
    EXPECT_TRUE(near_colour(img.get_pixel(b.at.x + 5, b.at.y + 10), {0, 0, 0}));
}

}  // namespace

namespace {

// Small windows: text on a canvas shown at 0.625 (800 x 600) reaches the screen exactly as the
// font draws it at the 11 pixels it covers there, not as 18-pixel glyphs shrunk and blurred.
TEST_F(RenderGl, SmallTextLooksAsTheFontDrawsItAtTheShownSize) {
    Font::request({{"NanumSquareRound"}, "ko", U'\uAC00'});
    std::shared_ptr<Font> font = Font::system_default();
    if (!font) GTEST_SKIP() << "no Hangul font here";
    auto draw = [&](float scale, glm::vec2 baseline, int size) {
        Canvas canvas;
        canvas.pixel_scale = scale;
        canvas.text(*font, baseline, "봇 토리 노리", size, glm::vec4(1.0f));
        FrameDesc f{tree->root(), SIZE};
        f.overlays = {&canvas};
        f.canvas_scale = scale;
        renderer->draw(f);
        return Renderer::read_window(SIZE);
    };
    const Image shown = draw(0.625f, {16.0f, 80.0f}, 18);
    // The wanted picture in screen units: 16 * 0.625 = 10, 80 * 0.625 = 50 and 18 * 0.625 = 11.25,
    // which becomes 11 whole pixels.
    const Image wanted = draw(1.0f, {10.0f, 50.0f}, 11);
    float worst = 0.0f, ink = 0.0f;
    for (int y = 0; y < SIZE.y; ++y)
        for (int x = 0; x < SIZE.x; ++x) {
            // The worst pixel counts, not an average: a slight blur along the strokes would vanish
            // in a mean over 14400 pixels.
            worst = std::max(worst, std::abs(shown.get_pixel(x, y).r - wanted.get_pixel(x, y).r));
            ink += wanted.get_pixel(x, y).r;
        }
    // Two empty pictures would match perfectly, so the ink sum makes sure there was text to
    // compare.
    EXPECT_GT(ink, 50.0f) << "the text was drawn";
    EXPECT_LE(worst, 2.0f / 255.0f);
}

}  // namespace
