/*
 * Once a frame, the parent's subtree is searched for the current camera and its transform is
 * passed to the audio device. The frame_end connection made on entering the tree drives this;
 * leaving the tree cuts it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/core/tree.h"
#include "engine/render/scene.h"

namespace tob {

namespace {

void find_in(Node* n, Camera3D*& best) {
    // Skips the whole subtree, so a camera about to be freed is not picked.
    if (n->is_queued_for_deletion()) return;
    if (auto* cam = dynamic_cast<Camera3D*>(n)) {
        // On equal serials the camera met first stays, parents before children.
        if (cam->current && (!best || cam->current_serial > best->current_serial)) best = cam;
    }
    for (const auto& c : n->children()) find_in(c.get(), best);
}

}  // namespace

AudioListener::AudioListener(AudioDevice device) : _device(std::move(device)) {}

Camera3D* AudioListener::find_current_camera(Node* root) {
    Camera3D* best = nullptr;
    if (root) find_in(root, best);
    return best;
}

void AudioListener::enter_tree() {
    // After every update of the frame, so that the camera has already moved.
    _connection = tree()->frame_end.connect(lifetime(), [this] { _follow(); });
}

void AudioListener::exit_tree() {
    tree()->frame_end.disconnect(_connection);
    _connection = 0;
    // Out of the tree nothing refreshes this pointer, and the camera may be freed.
    _camera = nullptr;
}

void AudioListener::_follow() {
    _camera = find_current_camera(parent());
    if (_camera) _device.set_listener(_camera->global_transform());
}

}  // namespace tob
