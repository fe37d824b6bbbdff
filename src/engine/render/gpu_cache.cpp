/*
 * Keeps GPU copies of meshes and images in maps keyed by the address of the CPU object, with a
 * weak pointer beside each to notice when that object is gone. Both mesh lookups go through
 * _entry(), which packs all surfaces into one pair of buffers; texture() compares revisions and
 * uploads what is out of date. Before an instanced draw, bind_instanced() supplies the attribute
 * pointers that upload() leaves open. The destructor and collect() delete GL objects, so they need
 * the context current as well.
 */
#include "engine/render/gpu_cache.h"

#include <cstddef>

namespace tob {

GpuCache::~GpuCache() {
    for (auto& [k, e] : _meshes) _free(e);
    for (auto& map : _textures)
        for (auto& [k, t] : map) glDeleteTextures(1, &t.id);
}

namespace {

void upload(GLuint vao, GLuint vbo, GLuint ibo, const std::vector<Vertex>& vertices,
            const std::vector<uint32_t>& indices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // These four attributes are the columns of the instance matrix, and divisor 1 advances them
    // once per instance. Their pointers are not set here because the instance buffer and offset
    // are only known at the draw.
    for (GLuint a = 3; a < 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array records the index buffer binding, so this must happen while vao is bound.
    // Unbinding vao afterwards keeps later index buffer bindings from changing it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

}  // namespace

void GpuCache::_free(MeshEntry& e) {
    if (e.vao) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    // Leaves the entry blank so that _entry() can refill it; surfaces left behind would be mixed
    // with the new mesh's.
    e.vao = e.vbo = e.ibo = 0;
    e.surfaces.clear();
    e.whole = {};
}

GpuCache::MeshEntry& GpuCache::_entry(const MeshRef& m) {
    auto it = _meshes.find(m.get());
    // A freed mesh's address can come back for a new one: the weak pointer tells them apart.
    if (it != _meshes.end() && it->second.source.lock() == m) return it->second;
    if (it != _meshes.end()) _free(it->second);
    MeshEntry& e = _meshes[m.get()];
    e.source = m;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (const Surface& src : m->surfaces) {
        // Each surface counts its indices from 0, so they are shifted by the vertices already
        // packed: after a surface of 4 vertices, index 2 becomes 6. The vertex array does not
        // exist yet, so its 0 is replaced after the upload.
        const auto base = static_cast<uint32_t>(vertices.size());
        e.surfaces.push_back(
            {0, static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(src.indices.size())});
        vertices.insert(vertices.end(), src.vertices.begin(), src.vertices.end());
        for (uint32_t i : src.indices) indices.push_back(base + i);
    }
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    upload(e.vao, e.vbo, e.ibo, vertices, indices);
    for (GpuSurface& s : e.surfaces) s.vao = e.vao;
    e.whole = {e.vao, 0, static_cast<GLsizei>(indices.size())};
    ++_uploads;
    ++_mesh_uploads;
    return e;
}

// The reference points into the map entry. Adding other meshes does not move it, but collect()
// ends it once the mesh has been freed.
const std::vector<GpuSurface>& GpuCache::mesh(const MeshRef& m) {
    return _entry(m).surfaces;
}

const GpuSurface& GpuCache::mesh_whole(const MeshRef& m) {
    return _entry(m).whole;
}

GLuint GpuCache::texture(const std::shared_ptr<const Image>& img, bool linear) {
    // Filtering is stored in the texture object, so an image asked for both ways has two textures,
    // each with its own revision.
    auto& map = _textures[linear ? 1 : 0];
    TextureEntry& t = map[img.get()];
    const bool same_source = t.id && t.source.lock() == img;
    if (same_source && t.revision == img->revision) return t.id;
    const bool coverage = img->channels == 1;
    // A picture with no area or too few pixels becomes a single transparent white texel, so GL
    // does not read past the end of the vector.
    const bool sized = img->width > 0 && img->height > 0 &&
                       img->pixels.size() >= static_cast<size_t>(img->width) * img->height * img->channels;
    const int w = sized ? img->width : 1, h = sized ? img->height : 1;
    // Coverage stays one channel and samples as red alone: the flat shader's coverage mode reads it
    // as white with that alpha (WebGL 2 has no swizzle to do it here).
    const GLenum format = coverage && sized ? GL_RED : GL_RGBA;
    // An id left by a freed image at the same address is reused; same_source is false then, so the
    // storage is specified anew below.
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel picture 5 pixels
    // wide would be read as if its rows took 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool kept = same_source && t.width == w && t.height == h && t.format == format;
    // No rectangle means the whole picture is sent. An empty rectangle sends nothing, yet the
    // entry still takes on the new revision.
    if (const auto changed = kept && sized ? img->changed_since(t.revision) : std::nullopt) {
        // Only the rectangle that changed, read out of the whole picture's rows.
        if (changed->w > 0 && changed->h > 0) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, img->width);
            // In a four-channel picture 256 wide, a rectangle at x 10, y 2 starts at byte (2 * 256
            // + 10) * 4 = 2088. The row length makes GL step a full picture row between lines; it
            // is reset because it would affect every later upload.
            const size_t at = (static_cast<size_t>(changed->y) * img->width + changed->x) * img->channels;
            glTexSubImage2D(GL_TEXTURE_2D, 0, changed->x, changed->y, changed->w, changed->h, format,
                            GL_UNSIGNED_BYTE, img->pixels.data() + at);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    } else {
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const uint8_t blank[4] = {255, 255, 255, 0};
        const void* data = sized ? static_cast<const void*>(img->pixels.data()) : blank;
        const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
        if (kept)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, data);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    }
    t.source = img;
    t.revision = img->revision;
    t.width = w;
    t.height = h;
    t.format = format;
    ++_uploads;
    return t.id;
}

void GpuCache::collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) {
            _free(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& map : _textures)
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
}

// glVertexAttribPointer captures the array buffer bound at that moment, so the instance buffer is
// bound first. With offset 128, the third column is read from byte 160. The vertex array stays
// bound for the draw.
void bind_instanced(const GpuSurface& s, GLuint instance_buffer, size_t offset) {
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(offset + i * sizeof(glm::vec4)));
}

}  // namespace tob
