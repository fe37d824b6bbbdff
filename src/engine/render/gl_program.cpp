/*
 * Builds shader programs from source text and remembers their uniform locations.
 * LazyProgram::get() hands its stored sources to GlProgram::build() on first use, which compiles
 * both stages, links them and keeps the program id that the setters work with. A GL context must
 * be current throughout, since even the choice of prelude asks the context.
 */
#include "engine/render/gl_program.h"

#include "engine/core/log.h"

namespace tob {

std::string glsl_prelude(bool es) {
    if (es)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
               "sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool context_is_es() {
    return !epoxy_is_desktop_gl();
}

bool context_is_software() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on failure, for instance without a current context; that counts as
    // not software.
    if (!name) return false;
    const std::string_view r(name);
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader"})
        if (r.find(cpu) != std::string_view::npos) return true;
    return false;
}

namespace {

GLuint compile(GLenum kind, std::string_view body, bool es, std::string_view defines, std::string* error) {
    // GLSL wants #version before any other code, so the sources must not carry their own. The
    // parts are joined without separators: defines must end in a newline, or their last line
    // swallows the start of the body.
    const std::string src = glsl_prelude(es) + std::string(defines) + std::string(body);
    const char* text = src.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::build(std::string_view vertex_src, std::string_view fragment_src, bool es, std::string* error,
                      std::string_view defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, es, defines, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, es, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion and frees them together with the program, so
    // deleting the program later is enough.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    _id = p;
    _locs.clear();
    return true;
}

// A uniform the linker dropped gives -1, which is cached too; glUniform calls ignore that
// location. The setters write to the program in use, so use() must come first.
GLint GlProgram::loc(const char* uniform) {
    auto it = _locs.find(uniform);
    if (it != _locs.end()) return it->second;
    const GLint l = glGetUniformLocation(_id, uniform);
    _locs.emplace(uniform, l);
    return l;
}

// The sources are kept as views, so their text must outlive the first get().
LazyProgram::LazyProgram(std::string_view vertex_src, std::string_view fragment_src, std::string name,
                         std::string defines)
    : _vertex(vertex_src), _fragment(fragment_src), _name(std::move(name)), _defines(std::move(defines)) {}

GlProgram* LazyProgram::get() {
    // A failure is final: later calls return the empty pointer without compiling or warning again.
    if (_program || _failed) return _program.get();
    auto p = std::make_unique<GlProgram>();
    std::string error;
    if (!p->build(_vertex, _fragment, context_is_es(), &error, _defines)) {
        warn("shader " + _name + " failed: " + error);
        _failed = true;
        return nullptr;
    }
    _program = std::move(p);
    return _program.get();
}

}  // namespace tob
