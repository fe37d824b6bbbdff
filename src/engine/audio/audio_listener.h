#pragma once
#include <cstdint>

#include "engine/audio/audio_device.h"
#include "engine/core/node.h"

namespace tob {

class Camera3D;

// Hears the world through its camera: at the end of every frame it moves the device's listener to
// the current camera (the current one with the highest serial) among its parent's descendants.
// With no such camera the listener stays where it was.
class AudioListener : public Node {
  public:
    explicit AudioListener(AudioDevice device);

    void enter_tree() override;
    void exit_tree() override;

    // The camera heard through at the last frame's end, if any.
    const Camera3D* camera() const { return _camera; }

    // The current camera with the highest serial in `root`'s subtree, or null.
    static Camera3D* find_current_camera(Node* root);

  private:
    void _follow();

    AudioDevice _device;
    const Camera3D* _camera = nullptr;
    uint64_t _connection = 0;
};

}  // namespace tob
