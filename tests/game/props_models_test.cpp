/*
 * Checks the prop models: how part lists turn into meshes, and whether the models in the catalogue
 * keep their agreed shape, colours and glow. Hand-made lists go straight through props::_merge,
 * which makes one surface per material, while catalogue types are looked up by index through
 * props::mesh. A surface counts as lit when its material has emission energy above 0, so the glow
 * tests can read it back from the finished mesh. The last test walks the whole catalogue and
 * compares each model's bounds with the size the catalogue states for it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/catalog/props.h"
#include "game/colour.h"

using namespace game;

namespace {

std::string hex_of(const tob::MaterialRef& m) {
    return colours::hex_text(glm::vec3(m->albedo));
}

struct SurfaceCase {
    int t;
    std::size_t parts;  // 0: not pinned
    std::size_t surfaces;
};

TEST(PropModels, PartAndSurfaceCounts) {
    const SurfaceCase cases[] = {
        {props::CHAIR, 6, 2}, {props::BOX, 2, 2},      {props::TREE, 3, 3},          {props::TV, 3, 3},
        {props::PALM, 10, 4}, {props::SNOWPILE, 0, 1}, {props::STORE_SHELF, 27, 11}, {props::PIANO, 16, 2},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(props::name_of(c.t));
        // A zero skips only the part count. SNOWPILE still has to come out as exactly one surface.
        if (c.parts) {
            EXPECT_EQ(props::_parts(c.t).size(), c.parts);
        }
        EXPECT_EQ(props::mesh(c.t)->surfaces.size(), c.surfaces);
    }
}

TEST(PropModels, GivenModelsKeepTheirGeometry) {
    const tob::Aabb chair = props::mesh(props::CHAIR)->bounds();
    EXPECT_NEAR(chair.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(chair.max.y, 5.0f, 1e-5f);
    EXPECT_NEAR(chair.max.z, 1.5f, 1e-5f);
    const tob::Mesh& tv = *props::mesh(props::TV);
    EXPECT_NEAR(tv.bounds().max.x, 3.0f, 1e-5f);
    // Bounds cover a whole mesh, so the TV's third surface is copied into a mesh of its own to
    // measure it alone.
    tob::Mesh screen;
    screen.surfaces.push_back(tv.surfaces[2]);
    EXPECT_NEAR(screen.bounds().min.z, -0.27f, 1e-5f) << "the screen sits on the front";
    const auto& surfaces = props::mesh(props::CHAIR)->surfaces;
    EXPECT_EQ(hex_of(surfaces[0].material), "b07a46") << "wood first: the seat opens the list";
    EXPECT_EQ(hex_of(surfaces[1].material), "6d4c41");
}

TEST(PropModels, MeshesAreBuiltOnceAndShareMaterials) {
    // The comparison is of the references, not of the contents: a second call must hand back the
    // same mesh rather than an equal copy.
    EXPECT_EQ(props::mesh(props::SOFA), props::mesh(props::SOFA));
    // The wood of the chair and of the table is one material.
    EXPECT_EQ(props::mesh(props::CHAIR)->surfaces[0].material,
              props::mesh(props::TABLE)->surfaces[0].material);
    // An instance points at the shared mesh and carries no override, so a change to that mesh
    // would show in every instance of the type.
    const auto node = props::instance(props::BED);
    EXPECT_EQ(node->mesh, props::mesh(props::BED));
    EXPECT_EQ(node->material_override, nullptr);
}

TEST(PropModels, MaterialsAreCachedByColourAndGlow) {
    const glm::vec3 c = colours::hex("2f5d8a");
    const tob::MaterialRef lit = props::_mat(c, true), plain = props::_mat(c, false);
    EXPECT_NE(lit, plain);
    // The same colour written in capitals must find the same cache entry, since the key is the
    // parsed colour and not its text.
    EXPECT_EQ(lit, props::_mat(colours::hex("2F5D8A"), true));
    EXPECT_FLOAT_EQ(plain->roughness, 0.6f);
    EXPECT_FLOAT_EQ(plain->emission_energy, 0.0f);
    EXPECT_FLOAT_EQ(lit->roughness, 0.6f);
    // Only the glowing variant has emission energy. The glow tests below rely on plain materials
    // staying at exactly 0.
    EXPECT_FLOAT_EQ(lit->emission_energy, 0.6f);
    EXPECT_EQ(colours::hex_text(lit->emission), "2f5d8a");
    EXPECT_EQ(colours::hex_text(glm::vec3(lit->albedo)), "2f5d8a");
    EXPECT_FLOAT_EQ(lit->albedo.a, 1.0f);
}

TEST(PropModels, GlowingAndPlainPartsOfOneColourMakeTwoSurfaces) {
    const glm::vec3 c = colours::hex("123456");
    // All three parts share one colour and only the middle one glows. The first and third must
    // therefore merge into one surface although another part stands between them.
    const props::PartList parts = {
        {'b', {0, 1, 0}, {1, 1, 1}, c},
        {'b', {2, 1, 0}, {1, 1, 1}, c, true},
        {'s', {4, 1, 0}, {0.5, 1, 0}, c},
    };
    const tob::Mesh m = props::_merge(parts);
    // Surfaces come in the order in which their material first appears in the list: plain first,
    // then glowing.
    ASSERT_EQ(m.surfaces.size(), 2u);
    EXPECT_EQ(m.surfaces[0].material, props::_mat(c, false));
    EXPECT_EQ(m.surfaces[1].material, props::_mat(c, true));
    // These are the vertices of the single glowing 'b' part. Any more would mean that a plain part
    // had slipped into the lit surface.
    EXPECT_EQ(m.surfaces[1].vertices.size(), 24u);
}

TEST(PropModels, RotationsLayACylinderAlongXOrZ) {
    const auto extent = [](glm::vec3 rotation) {
        // The cylinder has radius 0.5 and height 4 and is centred at y = 5. Rotations are in
        // degrees.
        const props::PartList parts = {{'c', {0, 5, 0}, {0.5, 4, 0.5}, glm::vec3(1), false, rotation}};
        return props::_merge(parts).bounds();
    };
    const tob::Aabb along_x = extent({0, 0, 90});
    // Turned by 90 degrees about z, the height of 4 lies along x and the diameter, 2 x 0.5 = 1,
    // becomes the y extent. The lowest point is then 5 - 0.5 = 4.5; turning about the origin
    // instead would have moved the centre away from y = 5.
    EXPECT_NEAR(along_x.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(along_x.size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(along_x.min.y, 4.5f, 1e-4f) << "turned about its own centre";
    const tob::Aabb along_z = extent({90, 0, 0});
    EXPECT_NEAR(along_z.size().z, 4.0f, 1e-4f);
    EXPECT_NEAR(along_z.size().x, 1.0f, 1e-4f);
    // z first, then x, then y: a leaf tipped down about z and then turned to face +z.
    const props::PartList leaf = {{'b', {0, 0, 0}, {4, 0.0, 0.0}, glm::vec3(1), false, {0, -90, -30}}};
    const tob::Aabb b = props::_merge(leaf).bounds();
    // The end at x = 2 is tipped to x = 2 cos 30 = 1.73 and y = -1, then turned so that x becomes
    // z. With y applied before z, the tip would stay at z = 2, so this value pins the order.
    EXPECT_NEAR(b.max.z, 2.0f * std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(b.size().x, 0.0f, 1e-4f);
}

TEST(PropModels, OutsideTheCatalogueIsTheMagentaBox) {
    // One index below the range, the first one past its end (the catalogue has 82 types) and one
    // far beyond.
    for (int t : {-1, 82, 1000}) {
        const tob::MeshRef m = props::mesh(t);
        ASSERT_EQ(m->surfaces.size(), 1u);
        EXPECT_EQ(hex_of(m->surfaces[0].material), "ff00ff");
        const tob::Aabb b = m->bounds();
        EXPECT_NEAR(b.min.x, -1.0f, 1e-5f);
        EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
        EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
        EXPECT_NEAR(b.max.z, 1.0f, 1e-5f);
    }
    // props::size clamps a bad index to the nearest type, but the mesh lookup must not: -1 is not
    // shown as the chair, nor 82 as the pod.
    EXPECT_NE(props::mesh(-1), props::mesh(props::CHAIR));
    EXPECT_NE(props::mesh(82), props::mesh(props::POD));
}

TEST(PropModels, OnlyTheListedPartsGlow) {
    const std::map<int, std::set<std::string>> glowing = {
        {props::LAMP, {"fff3c4"}},
        {props::TV, {"2f5d8a"}},
        {props::COUNTER, {"4fc3f7"}},
        {props::STREETLAMP, {"fff3c4"}},
        {props::VENDING, {"e1f5fe"}},
        {props::CAR, {"fff59d"}},
        {props::LANTERN, {"ffe082"}},
        {props::XMAS_TREE, {"ffd600", "e53935", "1e88e5", "fdd835", "ab47bc"}},
        {props::CONSOLE, {"00e5ff", "ff1744", "76ff03", "ffea00", "2979ff"}},
        {props::ROCKET, {"80deea"}},
        {props::SATELLITE, {"ff1744"}},
        {props::ALIEN_PLANT, {"18ffff", "ff4081", "c6ff00"}},
        {props::SPACESUIT, {"ffb300"}},
        {props::POD, {"00e5ff"}},
    };
    // Types missing from the map must have no lit surface at all, so a new glowing part anywhere
    // fails here until it is listed.
    for (int t = 0; t < props::count(); ++t) {
        std::set<std::string> lit;
        for (const tob::Surface& s : props::mesh(t)->surfaces)
            if (s.material->emission_energy > 0) lit.insert(hex_of(s.material));
        const auto it = glowing.find(t);
        EXPECT_EQ(lit, it == glowing.end() ? std::set<std::string>{} : it->second) << props::name_of(t);
    }
    int ornaments = 0;
    // Counted from the parts because ornaments of one colour merge into one surface and could not
    // be told apart in the mesh. Each match adds 1.
    for (const props::Part& p : props::_parts(props::XMAS_TREE)) ornaments += p.glow && p.kind == 's';
    EXPECT_EQ(ornaments, 7);
}

TEST(PropModels, LitFrontsFaceMinusZ) {
    for (int t : {props::TV, props::VENDING, props::CAR, props::ROCKET, props::SATELLITE, props::SPACESUIT}) {
        tob::Mesh lit;
        for (const tob::Surface& s : props::mesh(t)->surfaces)
            if (s.material->emission_energy > 0) lit.surfaces.push_back(s);
        const tob::Aabb b = lit.bounds();
        // The sum of both ends is twice the centre, so the lit surfaces together must be centred
        // beyond z = -0.2.
        EXPECT_LT(b.min.z + b.max.z, -0.4f) << props::name_of(t);
    }
}

// Mounds sunk into the ground, whose lower part the ground hides, and the given palm, whose trunk
// leans a hair below it.
bool sunk(int t) {
    return t == props::IGLOO || t == props::SNOWPILE || t == props::ROCK || t == props::PALM;
}

TEST(PropModels, EveryModelFillsItsSizeBox) {
    for (int t = 0; t < props::count(); ++t) {
        const glm::vec3 size = props::size(t);
        const tob::Aabb b = props::mesh(t)->bounds();
        // The slack grows with the model: a side of 6 gets 0.24 + 0.1 = 0.34, so its half may
        // reach 3.34 instead of 3.
        const glm::vec3 tol = 0.04f * size + glm::vec3(0.1f);
        SCOPED_TRACE(props::name_of(t));
        // The given palm's fronds reach past its footprint, over the neighbouring space.
        if (t != props::PALM) {
            EXPECT_GE(b.min.x, -size.x / 2 - tol.x);
            EXPECT_LE(b.max.x, size.x / 2 + tol.x);
            EXPECT_GE(b.min.z, -size.z / 2 - tol.z);
            EXPECT_LE(b.max.z, size.z / 2 + tol.z);
        }
        if (!sunk(t)) {
            EXPECT_GE(b.min.y, -1e-4f);
        }
        EXPECT_LE(b.max.y, size.y + tol.y);
        EXPECT_LE(b.min.y, 0.05f * size.y) << "stands on the ground";
        EXPECT_GE(b.max.x - b.min.x, 0.85f * size.x);
        // Only the height above ground counts, so the buried part of a sunk model cannot make up
        // for a top that is too low. The 85% floors also stop a model from passing by being much
        // too small.
        EXPECT_GE(b.max.y - std::max(b.min.y, 0.0f), 0.85f * size.y);
        EXPECT_GE(b.max.z - b.min.z, 0.85f * size.z);
    }
}

}  // namespace
