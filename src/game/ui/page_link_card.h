#pragma once
#include <string>

#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"

namespace game {

// The host's page address over its QR code, so that a phone in the room joins by pointing its
// camera at the host's screen. Hidden while it has no address.
class PageLinkCard : public tob::VBoxContainer {
  public:
    // Pixels per QR module: large enough for a phone's camera across a table.
    static constexpr int MODULE_PX = 4;

    PageLinkCard();

    // Draws the code again only when the address changed.
    void set_link(const std::string& link);
    const std::string& link() const { return _link; }

    tob::TextureRect* code = nullptr;
    tob::Label* address = nullptr;

  private:
    std::string _link;
};

}  // namespace game
