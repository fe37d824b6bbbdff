/*
 * Checks the generated solids against a table of known counts, bounds and volumes, then the
 * MeshBuilder that merges such surfaces by material under a transform. Each table row runs through
 * the same three parameterised tests, which build the surface afresh from the row's function. The
 * signed volume serves both halves: it comes out right only if the triangles close the solid and
 * face outward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"

using namespace tob;

namespace {

constexpr float PI = 3.14159265f;

// Which way is outward at a point of the solid: from the solid's core to the point.
using Core = std::function<glm::vec3(glm::vec3)>;

// One row of the table: how to build the solid and what must come out. Vertices exceed the
// distinct corners where faces meet at an edge: a box has 4 for each of 6 faces, 24 in all, so
// that each face keeps its own normal.
struct PrimitiveCase {
    std::string name;
    std::function<Surface()> make;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 min, max;
    float volume;  // of the ideal solid; 0 for an open surface
    // Has to lie inside the solid, or correct normals could fail the outward test. The cones and
    // the prism use their centroid: a cone of height 3 centred on the origin has it at -1.5 + 3/4
    // = -0.75.
    Core core;
};

// One inner point serves the whole solid, so the queried point is ignored.
Core centre(glm::vec3 c) {
    return [c](glm::vec3) { return c; };
}

// The nearest point of a torus' centre circle.
Core ring(float radius) {
    // The ring lies in the xz plane, so the 2D vector's y holds z. A point on the axis has no
    // direction to normalize, and any point of the ring is equally near; the one on +x is taken.
    return [radius](glm::vec3 p) {
        const glm::vec2 d(p.x, p.z);
        const glm::vec2 r = glm::length(d) > 0 ? radius * glm::normalize(d) : glm::vec2(radius, 0);
        return glm::vec3(r.x, 0, r.y);
    };
}

// Sum of the signed tetrahedra over the origin: the enclosed volume when every triangle faces out.
float signed_volume(const Surface& s) {
    // Tetrahedra facing away from the origin add and those facing it subtract, so the origin need
    // not be inside the solid. Summing in double keeps rounding small across hundreds of
    // triangles.
    double v = 0;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const glm::vec3 a = s.vertices[s.indices[i]].position, b = s.vertices[s.indices[i + 1]].position,
                        c = s.vertices[s.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Bounds are computed by Mesh, so the surface is wrapped in one.
Aabb bounds_of(const Surface& s) {
    Mesh m;
    m.surfaces.push_back(s);
    return m.bounds();
}

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, CountsAndBounds) {
    const auto& c = GetParam();
    const Surface s = c.make();
    EXPECT_EQ(s.vertices.size(), c.vertices);
    EXPECT_EQ(s.indices.size(), 3 * c.triangles);
    const Aabb b = bounds_of(s);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(b.min[k], c.min[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(b.max[k], c.max[k], 1e-4f) << "axis " << k;
    }
    // The other tests index the vertices without checking, so an index out of range is caught
    // here.
    for (uint32_t i : s.indices) ASSERT_LT(i, s.vertices.size());
}

TEST_P(Primitive, NormalsAreUnitAndPointOutward) {
    const auto& c = GetParam();
    const Surface s = c.make();
    for (const Vertex& v : s.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Measured from the core and not from the origin: on the inner wall of a torus the right
        // normal points towards the axis, which is still away from the tube's centre circle.
        EXPECT_GT(glm::dot(v.normal, v.position - c.core(v.position)), 0.0f)
            << "at " << v.position.x << " " << v.position.y << " " << v.position.z;
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

TEST_P(Primitive, TrianglesAreCounterClockwiseFromOutside) {
    const auto& c = GetParam();
    const Surface s = c.make();
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const Vertex &a = s.vertices[s.indices[i]], &b = s.vertices[s.indices[i + 1]],
                     &d = s.vertices[s.indices[i + 2]];
        // Counter-clockwise corners such as (0,0), (1,0), (0,1) give a cross product along +z,
        // towards the viewer. Its length is twice the triangle's area, so near zero means
        // collapsed corners.
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
    }
    if (c.volume > 0) {
        // A tessellation lies inside the curved solid, never outside it; a missing or flipped
        // triangle would move the sum far off.
        const float v = signed_volume(s);
        // The lower limit leaves room for coarse tessellation. The torus comes out near 0.91 of
        // its ideal volume: ten steps around the tube keep about 0.94 of the circle's area, and
        // sixteen segments around the ring keep about 0.97 of that.
        EXPECT_LE(v, c.volume * 1.001f) << "closed and outward";
        EXPECT_GE(v, c.volume * 0.9f) << "closed and outward";
    }
}

// With ten steps around the tube no vertex sits on its very top: the highest is 72 degrees up.
const float torus_top = 0.5f * std::sin(0.4f * PI);
// A cone frustum holds PI * h / 3 * (R² + R * r + r²), here with h = 2, R = 1 and r = 0.5. Extra
// rings along the side do not change it, so both cylinder rows share the value.
const float cyl_volume = PI * 2.0f / 3.0f * (1.0f + 0.5f + 0.25f);

// The props' tessellations: 16 segments around cylinders, cones, spheres and tori, 8 rings on
// spheres, 10 steps around a torus' tube.
// clang-format off
const PrimitiveCase CASES[] = {
    {"box", [] { return make_box({2, 4, 6}); }, 24, 12, {-1, -2, -3}, {1, 2, 3}, 48, centre({0, 0, 0})},
    {"prism", [] { return make_prism({4, 2, 6}); }, 18, 8, {-2, -1, -3}, {2, 1, 3}, 24,
     centre({0, -1.0f / 3, 0})},
    {"cylinder", [] { return make_cylinder(1, 0.5f, 2, 16); }, 70, 64, {-1, -1, -1}, {1, 1, 1}, cyl_volume,
     centre({0, 0, 0})},
    {"cylinder_rings", [] { return make_cylinder(1, 0.5f, 2, 16, 3); }, 104, 128, {-1, -1, -1}, {1, 1, 1},
     cyl_volume, centre({0, 0, 0})},
    {"cone", [] { return make_cone(1, 3, 24); }, 76, 48, {-1, -1.5f, -1}, {1, 1.5f, 1}, PI,
     centre({0, -0.75f, 0})},
    {"inverted_cone", [] { return make_cylinder(0, 1, 2, 16); }, 52, 32, {-1, -1, -1}, {1, 1, 1},
     2 * PI / 3, centre({0, 0.5f, 0})},
    {"sphere", [] { return make_sphere(1.5f, 16, 8); }, 153, 224, glm::vec3(-1.5f), glm::vec3(1.5f),
     4.5f * PI, centre({0, 0, 0})},
    {"ellipsoid", [] { return make_ellipsoid(3.5f, 6, 16, 8); }, 153, 224, {-3.5f, -3, -3.5f},
     {3.5f, 3, 3.5f}, 4.0f / 3 * PI * 3.5f * 3.5f * 3, centre({0, 0, 0})},
    {"hemisphere", [] { return make_hemisphere(0.74f, 1.48f, 16, 4); }, 103, 128, {-0.74f, 0, -0.74f},
     {0.74f, 1.48f, 0.74f}, 2.0f / 3 * PI * 0.74f * 0.74f * 1.48f, centre({0, 0.3f, 0})},
    {"torus", [] { return make_torus(1, 2, 16, 10); }, 187, 320, {-2, -torus_top, -2}, {2, torus_top, 2},
     2 * PI * PI * 1.5f * 0.25f, ring(1.5f)},
    {"quad", [] { return make_quad({2, 3}); }, 4, 2, {-1, -1.5f, 0}, {1, 1.5f, 0}, 0,
     [](glm::vec3 p) { return p - glm::vec3(0, 0, 1); }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(All, Primitive, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return info.param.name; });

// The least shape is three segments around, and two rings for an ellipsoid. That gives 3 * 2 side
// triangles plus 3 for each cap, 12 in all, for the cylinder; two fans of 3 for the ellipsoid; and
// 3 * 3 * 2 = 18 for the torus. Zero and negative counts are raised alike.
TEST(Primitives, FewerSegmentsThanATriangleAreRaised) {
    EXPECT_EQ(make_cylinder(1, 1, 1, 0).indices.size(), 3u * 12);
    EXPECT_EQ(make_ellipsoid(1, 2, -5, 0).indices.size(), 3u * 6);
    EXPECT_EQ(make_torus(1, 2, 1, 1).indices.size(), 3u * 18);
}

// Texture v runs downwards, so the top right corner at (1, 1) has uv (1, 0).
TEST(Primitives, QuadUvIsUprightSeenFromTheFront) {
    const Surface q = make_quad({2, 2});
    for (const Vertex& v : q.vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f);
        EXPECT_EQ(v.normal, glm::vec3(0, 0, 1));
    }
}

// Makes a new object on each call, so two calls with the same colour give materials that differ by
// identity.
std::shared_ptr<Material> material(glm::vec4 c) {
    auto m = std::make_shared<Material>();
    m->albedo = c;
    return m;
}

TEST(MeshBuilder, PartsOfOneMaterialShareASurfaceInFirstUseOrder) {
    const MaterialRef a = material({1, 0, 0, 1}), b = material({0, 1, 0, 1});
    const MaterialRef a_twin = material({1, 0, 0, 1});  // equal values, another material
    MeshBuilder mb;
    const Surface box = make_box({1, 1, 1});
    mb.add(box, glm::translate(glm::mat4(1), {5, 0, 0}), a);
    mb.add(box, b);
    mb.add(make_cone(1, 1, 8), glm::translate(glm::mat4(1), {0, 3, 0}), a);
    mb.add(box, a_twin);
    // Four parts give three surfaces: the second use of a joins the first, while the twin is kept
    // apart because materials are compared by identity and not by value.
    EXPECT_EQ(mb.surface_count(), 3u);
    const Mesh m = mb.take();
    // take() hands the mesh over and leaves the builder empty.
    EXPECT_EQ(mb.surface_count(), 0u);
    ASSERT_EQ(m.surfaces.size(), 3u);
    EXPECT_EQ(m.surfaces[0].material, a);
    EXPECT_EQ(m.surfaces[1].material, b);
    EXPECT_EQ(m.surfaces[2].material, a_twin);
    const Surface cone = make_cone(1, 1, 8);
    EXPECT_EQ(m.surfaces[0].vertices.size(), box.vertices.size() + cone.vertices.size());
    EXPECT_EQ(m.surfaces[0].indices.size(), box.indices.size() + cone.indices.size());
    for (uint32_t i : m.surfaces[0].indices) ASSERT_LT(i, m.surfaces[0].vertices.size());
    // The cone's indices were moved past the box's vertices, and its vertices were moved up.
    const Vertex& apex = m.surfaces[0].vertices[m.surfaces[0].indices[box.indices.size() + 2]];
    // The raised cone spans y from 2.5 to 3.5, so each of its vertices passes. Had its indices not
    // been shifted, this one would land on a box vertex, no higher than 0.5.
    EXPECT_GT(apex.position.y, 2.4f);
    const Aabb all = m.bounds();
    // The cone of radius 1 reaches furthest left, the box moved by 5 reaches 5.5 on the right, and
    // the cone's tip is at 3 + 0.5.
    EXPECT_NEAR(all.min.x, -1.0f, 1e-5f);
    EXPECT_NEAR(all.max.x, 5.5f, 1e-5f);
    EXPECT_NEAR(all.max.y, 3.5f, 1e-5f);
}

TEST(MeshBuilder, NormalsFollowTheInverseTranspose) {
    // A unit sphere squashed to half its height is the ellipsoid of the same tessellation.
    MeshBuilder mb;
    // Under this scale a normal's y has to be doubled, not halved, before it is normalized: (0.71,
    // 0.71, 0) becomes about (0.45, 0.89, 0). Transforming normals like positions would tilt them
    // the wrong way.
    mb.add(make_sphere(1, 16, 8), glm::scale(glm::mat4(1), {1, 0.5f, 1}), nullptr);
    const Mesh m = mb.take();
    const Surface e = make_ellipsoid(1, 1, 16, 8);
    ASSERT_EQ(m.surfaces[0].vertices.size(), e.vertices.size());
    // Equal segment and ring counts give the same vertex order, so the two can be compared index
    // by index.
    for (std::size_t i = 0; i < e.vertices.size(); ++i) {
        const Vertex &got = m.surfaces[0].vertices[i], &want = e.vertices[i];
        EXPECT_NEAR(glm::distance(got.position, want.position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(got.normal, want.normal), 0.0f, 1e-4f) << "vertex " << i;
    }
}

TEST(MeshBuilder, RotationTurnsNormalsAndMirroringKeepsTrianglesOutward) {
    const glm::mat4 turn = glm::rotate(glm::mat4(1), PI / 2, {0, 0, 1});  // +x goes to +y
    const glm::mat4 mirror = glm::scale(glm::mat4(1), {-1, 1, 1});
    for (const glm::mat4& t : {turn, mirror}) {
        MeshBuilder mb;
        mb.add(make_box({2, 1, 1}), t, nullptr);
        const Surface s = mb.take().surfaces[0];
        // Mirroring reverses the winding of each triangle, so the builder has to swap it back;
        // otherwise the sum would be -2 instead of 2 * 1 * 1.
        EXPECT_NEAR(signed_volume(s), 2.0f, 1e-4f);
        for (const Vertex& v : s.vertices) EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
    }
    MeshBuilder mb;
    mb.add(make_box({2, 1, 1}), turn, nullptr);
    const Aabb b = mb.take().bounds();
    // The long side now lies along y: half of 2 upwards, and half of 1 sideways.
    EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 0.5f, 1e-5f);
}

TEST(MeshBuilder, AFlattenedPartGetsFiniteNormals) {
    MeshBuilder mb;
    // A scale of zero makes the matrix singular, so it has no inverse to take normals from, and
    // dividing by its determinant would spread NaN.
    mb.add(make_box({1, 1, 1}), glm::scale(glm::mat4(1), {1, 0, 1}), nullptr);
    const Mesh flat = mb.take();
    for (const Vertex& v : flat.surfaces[0].vertices) {
        EXPECT_FALSE(std::isnan(v.normal.x) || std::isnan(v.normal.y) || std::isnan(v.normal.z));
        EXPECT_EQ(v.position.y, 0.0f);
    }
}

}  // namespace
