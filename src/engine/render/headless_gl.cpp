#include "engine/render/headless_gl.h"

#include <SDL.h>

namespace tob {

namespace {
// Video and the GL driver stay loaded for the rest of the process once started: loading Mesa again
// for every picture is slow, and each unload strands allocations that leak checkers then report.
bool start_video(std::string* error) {
    if (SDL_GetCurrentVideoDriver()) return true;
    // The offscreen driver gives GL without a display; otherwise whatever SDL would pick.
    if (SDL_VideoInit("offscreen") != 0 && SDL_VideoInit(nullptr) != 0) {
        if (error) *error = std::string("no video driver: ") + SDL_GetError();
        return false;
    }
    SDL_GL_LoadLibrary(nullptr);
    return true;
}
}  // namespace

std::unique_ptr<HeadlessGl> HeadlessGl::create(glm::ivec2 size, std::string* error) {
    if (!start_video(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<HeadlessGl> gl(new HeadlessGl());
    gl->_size = glm::max(size, glm::ivec2(1));
    gl->_window = SDL_CreateWindow("tobbelin", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, gl->_size.x,
                                   gl->_size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (gl->_window) gl->_context = SDL_GL_CreateContext(gl->_window);
    if (!gl->_context) {
        if (error) *error = std::string("no GL context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(gl->_window, gl->_context);
    return gl;
}

HeadlessGl::~HeadlessGl() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

}  // namespace tob
