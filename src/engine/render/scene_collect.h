#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/render/environment.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh.h"
#include "engine/render/scene.h"

namespace tob {

class ViewCover;
class Viewport3D;

// Every instance of one surface of one mesh with one material: a single instanced draw. Shadow
// casters need no material: a mesh whose surfaces all cast is drawn whole.
struct DrawGroup {
    static constexpr size_t WHOLE_MESH = SIZE_MAX;
    MeshRef mesh;
    size_t surface = 0;
    MaterialRef material;    // null for shadow casters
    glm::vec3 center{0.0f};  // the mesh's bounding sphere in its own space
    float radius = 0.0f;
    // Screen-door coverage dropped, in steps of 1 / FADE_STEPS; 0 for casters.
    int fade_step = 0;
    static constexpr int FADE_STEPS = 16;
    std::vector<glm::mat4> transforms;

    // The bounding sphere of the instance placed by `m`, in world space: centre and radius.
    glm::vec4 world_sphere(const glm::mat4& m) const;
};

struct LabelDraw {
    const Label3D* label = nullptr;
    glm::mat4 world{1.0f};
};

// What one world holds this frame, gathered from its visible nodes.
struct WorldFrame {
    const WorldEnvironment* environment = nullptr;
    const DirectionalLight3D* sun = nullptr;
    glm::vec3 sun_direction{0.0f, -1.0f, 0.0f};
    const Camera3D* camera = nullptr;
    glm::mat4 camera_world{1.0f};
    std::vector<DrawGroup> groups;
    std::vector<DrawGroup> casters;         // what may move
    std::vector<DrawGroup> static_casters;  // under a static node
    std::vector<LabelDraw> labels;
    std::vector<Viewport3D*> viewports;  // embedded worlds met on the way, not entered
    ViewCover* cover = nullptr;          // the first visible one

    size_t instance_count() const;
};

// Walks a world's visible nodes and groups its meshes by surface and material, so that the draws
// of a frame do not depend on how many nodes share a mesh.
class SceneCollector {
  public:
    // `root` itself is entered even when it is an embedded view.
    void collect(Node* root, WorldFrame& out);

    // Material of surfaces that have none.
    static const MaterialRef& default_material();

  private:
    struct Sphere {
        std::weak_ptr<const Mesh> source;
        glm::vec3 center;
        float radius;
    };
    struct GroupKey {
        const Mesh* mesh;
        size_t surface;
        const Material* material;
        int fade_step;
        bool operator==(const GroupKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const GroupKey& k) const;
    };

    void _walk(Node* n, const glm::mat4& parent, WorldFrame& out, bool is_root, bool still, float fade);
    void _add(const MeshRef& mesh, const MaterialRef& override_mat, bool cast_shadow, bool still, float fade,
              const glm::mat4& world, WorldFrame& out);
    const Sphere& _sphere(const MeshRef& mesh);

    std::unordered_map<const Mesh*, Sphere> _spheres;
    std::vector<size_t> _scratch_casting;
    size_t _group(std::vector<DrawGroup>& list, std::unordered_map<GroupKey, size_t, KeyHash>& index,
                  const MeshRef& mesh, size_t surface, const MaterialRef& material, int fade_step = 0);

    std::unordered_map<GroupKey, size_t, KeyHash> _index, _caster_index, _static_caster_index;
    uint64_t _best_camera = 0;
};

}  // namespace tob
