#pragma once

namespace tob {

// Frames per second and the slowest frame, over whole seconds of frame times: each second that
// completes replaces the figures of the one before.
class FrameStats {
  public:
    static constexpr double WINDOW = 1.0;

    // Adds one frame that took `dt` seconds; true when a second completed with it.
    bool add(double dt);

    // Frames of the last complete second (a frame that straddles its end counts toward it).
    int fps() const { return _fps; }
    // The longest of those frames, in milliseconds.
    double slowest_ms() const { return _slowest * 1000.0; }

  private:
    double _elapsed = 0.0;
    int _frames = 0;
    double _longest = 0.0;
    int _fps = 0;
    double _slowest = 0.0;
};

}  // namespace tob
