#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace tob {

// The line that starts every shader: GLSL 3.30 core on desktops, GLSL ES 3.00 with default
// precisions on phones, chosen from the current context.
std::string glsl_prelude(bool es);
bool context_is_es();
// The current context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
bool context_is_software();

// A linked vertex and fragment shader pair built from shared sources and the prelude.
class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; on failure the log goes to `error` and the program stays empty. `defines`
    // (lines of #define) go after the prelude, to make variants of one source.
    bool build(std::string_view vertex_src, std::string_view fragment_src, bool es, std::string* error,
               std::string_view defines = {});
    bool valid() const { return _id != 0; }
    void use() const { glUseProgram(_id); }
    GLint loc(const char* uniform);

    void set(const char* u, int v) { glUniform1i(loc(u), v); }
    void set(const char* u, float v) { glUniform1f(loc(u), v); }
    void set(const char* u, glm::vec2 v) { glUniform2f(loc(u), v.x, v.y); }
    void set(const char* u, glm::vec3 v) { glUniform3f(loc(u), v.x, v.y, v.z); }
    void set(const char* u, glm::vec4 v) { glUniform4f(loc(u), v.x, v.y, v.z, v.w); }
    void set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(loc(u), 1, GL_FALSE, &m[0][0]); }

  private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _locs;
};

// A program built the first time it is asked for, so that a start compiles only what its first
// frames draw. Null, with the driver's log said once on standard error, when the driver refuses it.
class LazyProgram {
  public:
    LazyProgram(std::string_view vertex_src, std::string_view fragment_src, std::string name,
                std::string defines = {});
    GlProgram* get();
    // Whether get() has been asked before (and so built it or failed).
    bool tried() const { return _program || _failed; }

  private:
    std::string_view _vertex, _fragment;
    std::string _name, _defines;
    std::unique_ptr<GlProgram> _program;
    bool _failed = false;
};

}  // namespace tob
