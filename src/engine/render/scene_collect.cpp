/*
 * Flattens a node tree into the lists a frame is drawn from. One recursive walk carries the world
 * matrix, the static flag and the fade down the tree, and sorts each mesh into a group for the
 * camera pass and, separately, into caster groups for the shadow map. The index maps hold
 * positions in the lists of the frame being filled, so both are reset together at the start of a
 * collection. Bounding spheres are the one thing kept from frame to frame.
 */
#include "engine/render/scene_collect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node3d.h"
#include "engine/render/particles.h"
#include "engine/render/view_cover.h"
#include "engine/render/viewport3d.h"

namespace tob {

// Counts per surface, camera groups only: one visible mesh with three non-empty surfaces adds 3.
size_t WorldFrame::instance_count() const {
    size_t n = 0;
    for (const auto& g : groups) n += g.transforms.size();
    return n;
}

// The three column lengths are the axis scales; the largest is used so that uneven scaling still
// gives an enclosing sphere. Radius 3 under scales 1, 2, 1 becomes 6.
glm::vec4 DrawGroup::world_sphere(const glm::mat4& m) const {
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return glm::vec4(glm::vec3(m * glm::vec4(center, 1.0f)), radius * scale);
}

// One shared object, because groups are keyed by material address: a new material per call would
// put every bare surface in its own draw.
const MaterialRef& SceneCollector::default_material() {
    static const MaterialRef m = std::make_shared<const Material>();
    return m;
}

size_t SceneCollector::KeyHash::operator()(const GroupKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.surface;
    h = h * 31 + static_cast<size_t>(k.fade_step);
    return h * 31 + std::hash<const void*>()(k.material);
}

void SceneCollector::collect(Node* root, WorldFrame& out) {
    out = WorldFrame{};
    _index.clear();
    _caster_index.clear();
    _static_caster_index.clear();
    _best_camera = 0;
    if (root) _walk(root, glm::mat4(1.0f), out, true, false, 0.0f);
    // Forget the bounds of meshes that are gone, so a reused address is never mistaken for them.
    std::erase_if(_spheres, [](const auto& kv) { return kv.second.source.expired(); });
}

// The address alone does not prove identity, so the weak pointer must still lock to this very mesh
// before the cached sphere is used.
const SceneCollector::Sphere& SceneCollector::_sphere(const MeshRef& mesh) {
    auto it = _spheres.find(mesh.get());
    if (it != _spheres.end() && it->second.source.lock() == mesh) return it->second;
    const Aabb b = mesh->bounds();
    const glm::vec3 c = (b.min + b.max) * 0.5f;
    // The radius is half the box's diagonal: a box from (0,0,0) to (2,4,4) gives centre (1,2,2)
    // and radius 3.
    return _spheres[mesh.get()] = Sphere{mesh, c, glm::length(b.max - c)};
}

size_t SceneCollector::_group(std::vector<DrawGroup>& list,
                              std::unordered_map<GroupKey, size_t, KeyHash>& index, const MeshRef& mesh,
                              size_t surface, const MaterialRef& material, int fade_step) {
    // The list's current size is stored as the index before the push, so a fresh key must be
    // followed by exactly one push_back or later lookups land on the wrong group.
    auto [it, fresh] =
        index.try_emplace(GroupKey{mesh.get(), surface, material.get(), fade_step}, list.size());
    if (fresh) {
        const Sphere& sphere = _sphere(mesh);
        DrawGroup g;
        g.mesh = mesh;
        g.surface = surface;
        g.material = material;
        g.center = sphere.center;
        g.radius = sphere.radius;
        g.fade_step = fade_step;
        list.push_back(std::move(g));
    }
    return it->second;
}

void SceneCollector::_add(const MeshRef& mesh, const MaterialRef& override_mat, bool cast_shadow, bool still,
                          float fade, const glm::mat4& world, WorldFrame& out) {
    // Faded instances of a mesh are batched apart, one batch per step, so the rest stay together.
    const int fade_step = static_cast<int>(std::lround(std::clamp(fade, 0.0f, 1.0f) * DrawGroup::FADE_STEPS));
    bool every_surface_casts = cast_shadow, any_drawn = false;
    for (size_t s = 0; s < mesh->surfaces.size(); ++s) {
        const Surface& surf = mesh->surfaces[s];
        if (surf.indices.empty()) continue;
        const MaterialRef& mat = override_mat    ? override_mat
                                 : surf.material ? surf.material
                                                 : default_material();
        // A fade of 0.5 gives step 8; 0.98 rounds to 16, which is fully faded and drawn nowhere.
        // Such a mesh still reaches the caster lists below, so fading alone does not remove its
        // shadow.
        if (fade_step < DrawGroup::FADE_STEPS)
            out.groups[_group(out.groups, _index, mesh, s, mat, fade_step)].transforms.push_back(world);
        any_drawn = true;
        const bool casts = cast_shadow && mat->cast_shadow && mat->transparency != Transparency::AlphaBlend;
        every_surface_casts = every_surface_casts && casts;
        if (casts) _scratch_casting.push_back(s);
    }
    auto& casters = still ? out.static_casters : out.casters;
    auto& index = still ? _static_caster_index : _caster_index;
    // One non-casting surface forces the per-surface path. The any_drawn test keeps a mesh with
    // only empty surfaces from being added whole.
    if (every_surface_casts && any_drawn)
        casters[_group(casters, index, mesh, DrawGroup::WHOLE_MESH, nullptr)].transforms.push_back(world);
    else
        for (size_t s : _scratch_casting)
            casters[_group(casters, index, mesh, s, nullptr)].transforms.push_back(world);
    _scratch_casting.clear();
}

void SceneCollector::_walk(Node* n, const glm::mat4& parent, WorldFrame& out, bool is_root, bool still,
                           float fade) {
    if (!n->visible || n->is_queued_for_deletion()) return;
    if (!is_root) {
        if (auto* vp = dynamic_cast<Viewport3D*>(n)) {
            out.viewports.push_back(vp);
            return;
        }
    }
    glm::mat4 world = parent;
    if (auto* n3 = dynamic_cast<Node3D*>(n)) {
        world = parent * n3->local_transform();
        // Both are inherited: a static ancestor makes the whole subtree static, and a child can be
        // more faded than its parent but not less.
        still = still || n3->is_static;
        fade = std::max(fade, n3->fade);
        if (auto* mi = dynamic_cast<MeshInstance3D*>(n)) {
            if (mi->mesh) _add(mi->mesh, mi->material_override, mi->cast_shadow, still, fade, world, out);
        } else if (auto* pb = dynamic_cast<ParticleBurst3D*>(n)) {
            // Positions are taken as world positions, without this node's matrix, and the
            // instances count as moving even under a static node.
            if (pb->mesh)
                for (const glm::vec3& p : pb->live_positions())
                    _add(pb->mesh, nullptr, pb->cast_shadow, false, fade, glm::translate(glm::mat4(1.0f), p),
                         out);
        } else if (auto* label = dynamic_cast<Label3D*>(n)) {
            if (!label->text.empty()) out.labels.push_back({label, world});
        } else if (auto* cam = dynamic_cast<Camera3D*>(n)) {
            // The >= lets the later camera in tree order win a tie, such as two cameras flagged
            // current with serial 0.
            if (cam->current && (!out.camera || cam->current_serial >= _best_camera)) {
                out.camera = cam;
                out.camera_world = world;
                _best_camera = cam->current_serial;
            }
        } else if (auto* sun = dynamic_cast<DirectionalLight3D*>(n)) {
            if (!out.sun) {
                out.sun = sun;
                // The light shines along the node's local -Z; w = 0 keeps the node's position out
                // of the direction.
                out.sun_direction = glm::normalize(glm::vec3(world * glm::vec4(0, 0, -1, 0)));
            }
        }
    } else if (auto* env = dynamic_cast<WorldEnvironment*>(n)) {
        if (!out.environment) out.environment = env;
    } else if (auto* cover = dynamic_cast<ViewCover*>(n)) {
        if (!out.cover) out.cover = cover;
    }
    // A node without a 3D transform hands its parent's matrix on unchanged.
    for (const auto& c : n->children()) _walk(c.get(), world, out, false, still, fade);
}

}  // namespace tob
