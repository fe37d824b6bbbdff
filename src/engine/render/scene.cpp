#include "engine/render/scene.h"

namespace tob {

namespace {
uint64_t g_camera_serial = 0;
}

void Camera3D::make_current() {
    current = true;
    current_serial = ++g_camera_serial;
}

}  // namespace tob
