#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/image.h"
#include "engine/render/mesh.h"

namespace tob {

// A run of a mesh's indices; every surface of a mesh and the whole of it share one vertex and
// one index buffer, so a mesh drawn both lit and into shadows is held once.
struct GpuSurface {
    GLuint vao = 0;
    GLsizei first_index = 0;
    GLsizei index_count = 0;
    // The first index as glDrawElements takes it: an offset into the bound index buffer.
    const void* indices() const {
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(first_index) * sizeof(uint32_t));
    }
};

// GPU copies of what the renderer draws, keyed on the identity of the CPU data. Meshes are
// immutable once shared, so a mesh is uploaded once; an image is uploaded again when its revision
// changes, only the rectangle that changed when the image knows it. Entries whose source has been freed are
// dropped by collect().
class GpuCache {
  public:
    GpuCache() = default;
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    ~GpuCache();

    // The uploaded surfaces of a mesh, in the mesh's surface order.
    const std::vector<GpuSurface>& mesh(const MeshRef& m);
    // All surfaces of a mesh as one, for drawing depth alone.
    const GpuSurface& mesh_whole(const MeshRef& m);
    // Nearest sampling for material textures, bilinear for glyph pages and interface pictures.
    GLuint texture(const std::shared_ptr<const Image>& img, bool linear);
    // Frees the GPU copies of meshes and images that no longer exist.
    void collect();

    size_t mesh_count() const { return _meshes.size(); }
    size_t uploads() const { return _uploads; }
    size_t mesh_uploads() const { return _mesh_uploads; }

  private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<GpuSurface> surfaces;
        GpuSurface whole;
    };
    // The mesh's entry, uploaded.
    MeshEntry& _entry(const MeshRef& m);
    struct TextureEntry {
        std::weak_ptr<const Image> source;
        GLuint id = 0;
        uint64_t revision = 0;
        int width = 0, height = 0;
        GLenum format = 0;
    };
    static void _free(MeshEntry& e);

    std::unordered_map<const Mesh*, MeshEntry> _meshes;
    std::unordered_map<const Image*, TextureEntry> _textures[2];
    size_t _uploads = 0;
    size_t _mesh_uploads = 0;
};

// Binds the vertex layout of a surface (attributes 0 to 2) and an instance matrix stream starting
// at `offset` bytes into `instance_buffer` (attributes 3 to 6).
void bind_instanced(const GpuSurface& s, GLuint instance_buffer, size_t offset);

}  // namespace tob
