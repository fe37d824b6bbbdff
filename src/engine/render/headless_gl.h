#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace tob {

// A hidden window with a current GL 3.3 core context, for tools and tests that draw without the
// app. SDL's offscreen driver is tried first, so it works without a display.
class HeadlessGl {
  public:
    // Null when no context can be made; `error` says why.
    static std::unique_ptr<HeadlessGl> create(glm::ivec2 size, std::string* error = nullptr);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    glm::ivec2 size() const { return _size; }

  private:
    HeadlessGl() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    glm::ivec2 _size{0};
};

}  // namespace tob
