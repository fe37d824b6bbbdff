#pragma once
#include <cstdint>

namespace tob {

// A monotonic microsecond clock. The app uses the system's; tests inject a fake one.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t now_usec() const = 0;
    double now_sec() const { return static_cast<double>(now_usec()) / 1e6; }
};

class SystemClock final : public Clock {
  public:
    int64_t now_usec() const override;
};

class FakeClock final : public Clock {
  public:
    int64_t now_usec() const override { return _usec; }
    void set_usec(int64_t t) { _usec = t; }
    void advance_sec(double s) { _usec += static_cast<int64_t>(s * 1e6); }

  private:
    int64_t _usec = 0;
};

}  // namespace tob
