/*
 * Stacks a title, a QR picture and the address as text in a centred column that starts hidden.
 * set_link fills picture and text together and decides whether the column shows.
 */
#include "game/ui/page_link_card.h"

#include <memory>

#include "engine/core/qr_image.h"
#include "game/ui/ui.h"

namespace game {

PageLinkCard::PageLinkCard() {
    mouse_filter = tob::MouseFilter::Ignore;
    add_constant_override("separation", 6.0f);
    alignment = tob::BoxAlign::Center;
    auto* title = ui::put(this, ui::label("휴대폰으로 참가하기", 20));
    title->horizontal_alignment = tob::HAlign::Center;
    code = add<tob::TextureRect>();
    code->size_flags_h = tob::SIZE_SHRINK_CENTER;
    address = ui::put(this, ui::label("", 18, {1, 1, 1, 0.85f}));
    address->horizontal_alignment = tob::HAlign::Center;
    visible = false;
}

void PageLinkCard::set_link(const std::string& link) {
    // _link starts empty, so a first call with an empty link returns here and the card stays
    // hidden.
    if (link == _link) return;
    _link = link;
    auto image = std::make_shared<tob::Image>(tob::qr_image(link, MODULE_PX));
    // The image's size must be read before the move below, which leaves the local pointer null. An
    // image of zero width keeps the card hidden even when there is a link.
    visible = !link.empty() && image->width > 0;
    code->custom_minimum_size = {float(image->width), float(image->height)};
    code->texture = std::move(image);
    address->text = link;
}

}  // namespace game
