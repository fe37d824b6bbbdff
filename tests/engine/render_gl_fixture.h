/*
 * Gives GL tests small building blocks and a fixture: box surfaces and meshes, plain materials,
 * sRGB conversions and a tolerant colour check. GlTest makes the context first, then the renderer
 * on it, and a test fills the tree before render() draws its root into an Image. near_colour
 * compares that picture's pixels with values worked out by hand, in the 0 to 1 display range.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/tree.h"
#include "engine/render/headless_gl.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace tob::testing {

// A unit-less axis-aligned box surface: 6 faces, outward normals, counter-clockwise from outside.
inline Surface test_box(glm::vec3 size, MaterialRef material) {
    Surface s;
    s.material = std::move(material);
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The two tangents must satisfy u x v = n, or the corner order below would wind clockwise
        // from outside. The y faces need another u because (0, 1, 0) is parallel to their normal
        // and the cross product would be zero. For n = (0, 1, 0), u is (1, 0, 0) and v is (0, 0,
        // -1).
        const glm::vec3 u = glm::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<uint32_t>(s.vertices.size());
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k)
            s.vertices.push_back({(n + u * signs[k].x + v * signs[k].y) * h, n, uvs[k]});
        s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return s;
}

inline MeshRef box_mesh(glm::vec3 size, MaterialRef material) {
    auto m = std::make_shared<Mesh>();
    m->surfaces.push_back(test_box(size, std::move(material)));
    return m;
}

inline MaterialRef colour_material(glm::vec4 albedo, float roughness = 1.0f) {
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    m->roughness = roughness;
    return m;
}

inline float srgb_to_linear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
inline float linear_to_srgb(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

// A hidden GL window and a renderer; tests skip with a message where no GL context can be made.
class GlTest : public ::testing::Test {
  protected:
    static constexpr glm::ivec2 SIZE{160, 90};
    void SetUp() override {
        std::string why;
        gl = HeadlessGl::create(SIZE, &why);
        if (!gl) GTEST_SKIP() << "no GL context here (" << why << ")";
        renderer = Renderer::create(&why);
        ASSERT_TRUE(renderer) << why;
    }
    void TearDown() override {
        // The tree goes first and the context last, so the renderer is still destroyed with its GL
        // context alive.
        tree.reset();
        renderer.reset();
        gl.reset();
    }
    Image render(glm::ivec2 size = SIZE) { return renderer->render_image(tree->root(), size, false, 1); }

    std::unique_ptr<HeadlessGl> gl;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Tree> tree = std::make_unique<Tree>();
};

inline ::testing::AssertionResult near_colour(glm::vec4 got, glm::vec3 want, float tol = 3.0f / 255.0f) {
    // Alpha is dropped; the tolerance holds per channel, by default three 8-bit steps.
    const glm::vec3 d = glm::abs(glm::vec3(got) - want);
    if (d.r <= tol && d.g <= tol && d.b <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

}  // namespace tob::testing
