/*
 * Turns a type's part list into a renderable mesh. mesh() takes the list from _parts, and _merge
 * gives each part a surface, a transform and a material and feeds them to one builder. Meshes are
 * cached by index and materials by colour and glow, so callers share what they get back: changing
 * a material changes every model that uses it.
 */
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"
#include "engine/render/primitives.h"
#include "game/catalog/props.h"
#include "game/colour.h"

namespace game::props {

using colours::hex_text;

namespace {

constexpr int CYLINDER_SEGMENTS = 16;
constexpr int SPHERE_SEGMENTS = 16;
constexpr int SPHERE_RINGS = 8;
constexpr int TORUS_RING_SEGMENTS = 16;
constexpr int TORUS_PIPE_SEGMENTS = 10;
constexpr float ROUGHNESS = 0.6f;
constexpr float EMISSION_ENERGY = 0.6f;

tob::Surface primitive(const Part& part) {
    const glm::vec3 d = part.dims;
    switch (part.kind) {
        case 'b':
            return tob::make_box(d);
        case 'p':
            return tob::make_prism(d);
        case 'c':
            // dims holds bottom radius, height, top radius, while this call takes both radii
            // before the height, hence x, z, y.
            return tob::make_cylinder(d.x, d.z, d.y, CYLINDER_SEGMENTS);
        case 't':
            return tob::make_torus(d.x, d.y, TORUS_RING_SEGMENTS, TORUS_PIPE_SEGMENTS);
        default:
            return tob::make_ellipsoid(d.x, d.y, SPHERE_SEGMENTS, SPHERE_RINGS);
    }
}

// Turned about z, then x, then y around the part's own centre, then moved to its place.
glm::mat4 placement(const Part& part) {
    const glm::vec3 r = glm::radians(part.rotation);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), part.pos);
    // Each glm::rotate multiplies on the right, so the last one written, z, reaches the vertices
    // first.
    m = glm::rotate(m, r.y, {0.0f, 1.0f, 0.0f});
    m = glm::rotate(m, r.x, {1.0f, 0.0f, 0.0f});
    return glm::rotate(m, r.z, {0.0f, 0.0f, 1.0f});
}

}  // namespace

tob::MaterialRef _mat(glm::vec3 c, bool glow) {
    static std::unordered_map<std::string, tob::MaterialRef> cache;
    // Colours with the same hex text share one material, which keeps the exact colour of the first
    // request.
    const std::string key = hex_text(c) + (glow ? "+glow" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<tob::Material>();
    m->albedo = glm::vec4(c, 1.0f);
    m->roughness = ROUGHNESS;
    if (glow) {
        m->emission = c;
        m->emission_energy = EMISSION_ENERGY;
    }
    return cache.emplace(key, std::move(m)).first->second;
}

tob::Mesh _merge(const PartList& parts) {
    tob::MeshBuilder builder;
    for (const Part& part : parts)
        builder.add(primitive(part), placement(part), _mat(part.colour, part.glow));
    return builder.take();
}

tob::MeshRef mesh(int t) {
    static std::unordered_map<int, tob::MeshRef> cache;
    // The raw t is the key, so each index outside the catalogue gets its own entry.
    auto it = cache.find(t);
    if (it != cache.end()) return it->second;
    auto built = std::make_shared<const tob::Mesh>(_merge(_parts(t)));
    return cache.emplace(t, std::move(built)).first->second;
}

std::unique_ptr<tob::MeshInstance3D> instance(int t) {
    return std::make_unique<tob::MeshInstance3D>(mesh(t));
}

}  // namespace game::props
