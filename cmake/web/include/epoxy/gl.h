#pragma once
// The web build's OpenGL is WebGL 2, that is OpenGL ES 3.0 through emscripten's own headers; the
// two questions the engine asks libepoxy have one answer there.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
