/*
 * Checks the interface kit by what its calls hand back: style boxes, theme, labels, buttons and
 * the click sound. Most tests read a widget's style boxes directly and compare colours and sizes.
 * The outline and click tests build a tree with a UiRoot instead, because they need layout,
 * drawing or input to run. The theme is a single object shared by the whole process, so a test
 * that edits it has to put the old value back.
 */
#include <gtest/gtest.h>

#include "audio_loopback.h"
#include "engine/core/tree.h"
#include "engine/ui/ui_root.h"
#include "game/sound/sfx.h"
#include "game/ui/ui.h"
#include "support/box_font.h"

namespace ui = game::ui;
using tob::StyleBox;

namespace {

// Compares channel by channel, since the kit works its colours out in floats and exact equality
// would fail on rounding. The text in `what` and the component number tell which part of which
// style was off.
void expect_color(glm::vec4 got, glm::vec4 want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 5e-4f) << what << " component " << i;
}

}  // namespace

TEST(UiKit, ButtonBackgroundsAndBordersDeriveFromItsColour) {
    struct Case {
        // The expected values follow from the colour. For green 0.62, hover goes 12% of the way to
        // white (0.62 + 0.12 * 0.38 = 0.6656), the border is 0.65 of it (0.403), pressed is 0.8
        // (0.496) and the pressed border 0.55 (0.341). The second case differs only in alpha,
        // which must pass through to every part unchanged.
        glm::vec4 color;
        glm::vec4 normal, normal_border, hover, pressed, pressed_border;
    } cases[] = {
        {{0.0f, 0.62f, 0.38f, 1.0f},
         {0.0f, 0.62f, 0.38f, 1.0f},
         {0.0f, 0.403f, 0.247f, 1.0f},
         {0.12f, 0.6656f, 0.4544f, 1.0f},
         {0.0f, 0.496f, 0.304f, 1.0f},
         {0.0f, 0.341f, 0.209f, 1.0f}},
        {{0.0f, 0.62f, 0.38f, 0.85f},
         {0.0f, 0.62f, 0.38f, 0.85f},
         {0.0f, 0.403f, 0.247f, 0.85f},
         {0.12f, 0.6656f, 0.4544f, 0.85f},
         {0.0f, 0.496f, 0.304f, 0.85f},
         {0.0f, 0.341f, 0.209f, 0.85f}},
    };
    game::Sfx sfx;
    for (const Case& c : cases) {
        auto b = ui::button(sfx, "확인", c.color);
        const StyleBox* normal = b->get_style("normal");
        const StyleBox* hover = b->get_style("hover");
        const StyleBox* pressed = b->get_style("pressed");
        expect_color(normal->bg, c.normal, "normal");
        expect_color(normal->border_color, c.normal_border, "normal border");
        expect_color(hover->bg, c.hover, "hover");
        // Hovering lightens the background only; the border stays the one of the normal state.
        expect_color(hover->border_color, c.normal_border, "hover border");
        expect_color(pressed->bg, c.pressed, "pressed");
        expect_color(pressed->border_color, c.pressed_border, "pressed border");
        for (const StyleBox* sb : {normal, hover, pressed}) {
            EXPECT_EQ(sb->corner_radius, glm::vec4(14));
            EXPECT_EQ(sb->border, glm::vec4(3));
            EXPECT_EQ(sb->content_margin.x, 12.0f);
        }
        EXPECT_FALSE(b->focusable);
        EXPECT_EQ(b->get_font_size(), 26);
    }
}

TEST(UiKit, BoxMarginsFollowThePad) {
    // The pad of 18 becomes the left and right margins as it is, while top and bottom get 0.6 of
    // it: 18 * 0.6 = 10.8.
    StyleBox sb = ui::box({0.1f, 0.2f, 0.3f, 0.4f}, 18, {1, 0, 0, 1}, 2, 18);
    EXPECT_FLOAT_EQ(sb.content_margin.x, 18.0f);
    EXPECT_FLOAT_EQ(sb.content_margin.z, 18.0f);
    EXPECT_FLOAT_EQ(sb.content_margin.y, 10.8f);
    EXPECT_FLOAT_EQ(sb.content_margin.w, 10.8f);
    EXPECT_EQ(sb.corner_radius, glm::vec4(18));
    EXPECT_EQ(sb.border, glm::vec4(2));
    EXPECT_TRUE(sb.anti_aliased);
    // With only a colour given, the defaults apply: no border, and a vertical margin of 7.2, which
    // by the same 0.6 ratio belongs to a pad of 12.
    StyleBox plain = ui::box({0, 0, 0, 1});
    EXPECT_FLOAT_EQ(plain.content_margin.y, 7.2f);
    EXPECT_EQ(plain.border, glm::vec4(0));
}

TEST(UiKit, OneThemeIsSharedByEveryCaller) {
    const auto& a = ui::theme();
    const auto& b = ui::theme();
    // Compares the pointers, not the contents: two equal but separate themes would fail here.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->default_font_size, 24);
    // A label under any root that carries the theme sees a change made to it.
    tob::Tree tree;
    auto* root = tree.root()->add<tob::Control>();
    root->theme = ui::theme();
    auto* other = tree.root()->add<tob::Control>();
    other->theme = ui::theme();
    auto* l = other->add<tob::Label>("x");
    // Copied by value before the change, so that the last line can restore it. EXPECT_EQ does not
    // end the test when it fails, so the restore still runs and later tests see the usual label
    // colour.
    glm::vec4 before = *a->color("Label/font_color");
    a->set_color("Label/font_color", {1, 0, 0, 1});
    EXPECT_EQ(l->get_color("font_color"), glm::vec4(1, 0, 0, 1));
    a->set_color("Label/font_color", before);
}

// Whatever lies under a dialog or the pause menu, from a black scene to white text, moves the
// panel's colour by so little that it never competes with what is on the panel.
TEST(UiKit, PanelsHideWhatIsBehindThem) {
    for (const char* key : {"PanelContainer/panel", "Panel/panel"}) {
        const tob::StyleBox* panel = ui::theme()->style(key);
        ASSERT_NE(panel, nullptr) << key;
        // With alpha a, the background contributes (1 - a) of its colour, so going from black to
        // white behind the panel shifts the result by 1 - a. A limit of 0.03 therefore asks for an
        // alpha of at least 0.97.
        const float bleed = 1.0f - panel->bg.a;  // white behind minus black behind
        EXPECT_LE(bleed, 0.03f) << key;
    }
}

TEST(UiKit, LabelOutlineOnlyWhenAsked) {
    tob::Tree tree;
    tob::UiRoot root(tree);
    auto* layer = tree.root()->add<tob::UiLayer>(1);
    layer->root()->theme = ui::theme();
    // A theme with the box font between: the outline colour still comes from the kit's theme.
    auto* mid = layer->root()->add<tob::Control>();
    mid->set_anchors_preset(tob::Preset::FullRect);
    // This theme holds a font and no colours, so looking up the outline colour has to go on past
    // it to the layer's theme.
    mid->theme = std::make_shared<tob::Theme>();
    mid->theme->font = std::make_shared<tob::testing::BoxFont>();
    auto* plain = ui::put(mid, ui::label("가나", 24));
    auto* outlined = ui::put(mid, ui::label("가나", 24, glm::vec4(1.0f), 6));
    outlined->set_position({0, 100});
    EXPECT_EQ(outlined->get_color("font_outline_color"), glm::vec4(0, 0, 0, 1));
    // Shows one label at a time, lays the tree out again and sums the vertices of all batches.
    // Hiding both first keeps the other label's glyphs out of the count.
    auto vertices = [&](tob::Label* only) {
        plain->visible = outlined->visible = false;
        only->visible = true;
        root.update();
        tob::Canvas c;
        root.draw(c);
        size_t n = 0;
        for (const auto& b : c.batches()) n += b.vertices.size();
        return n;
    };
    // Two glyphs at two triangles each make 12 vertices. With an outline each glyph is drawn
    // twice, which makes 24.
    EXPECT_EQ(vertices(plain), 2u * 6u);
    EXPECT_EQ(vertices(outlined), 2u * 2u * 6u);
}

TEST(UiKit, EveryPressClicksAtMinusSixDecibels) {
    // The loopback device lets the test pull the mixed samples itself through render(), and being
    // mono it gives one value per sample of the click.
    tob::AudioDevice device = mono_loopback(game::Sfx::RATE);
    game::Sfx sfx(device);
    ASSERT_TRUE(sfx.device().is_loopback());
    tob::Tree tree;
    tob::UiRoot root(tree);
    auto* layer = tree.root()->add<tob::UiLayer>(1);
    layer->root()->theme = ui::theme();
    auto* b = ui::put(layer->root(), ui::button(sfx, "방 만들기"));
    // Fixes the button's place, so that the pointer at (100, 40) below is in the middle of its 200
    // by 80 box.
    b->set_rect({{0, 0}, {200, 80}});
    int presses = 0;
    b->pressed.connect([&] { ++presses; });
    root.update();
    tob::InputEvent e;
    e.button = tob::PointerButton::Left;
    e.pos = {100, 40};
    // One click is a press followed by a release, and the pair must count as a single press.
    for (auto t : {tob::InputEvent::Type::MouseDown, tob::InputEvent::Type::MouseUp}) {
        e.type = t;
        root.input(e);
    }
    EXPECT_EQ(presses, 1);
    const auto& click = sfx.stream("click")->samples();
    // Renders exactly as many samples as the click has, so its loudest sample falls inside the
    // mix. A gain of -6 dB is 10^(-6/20), about 0.501, so the mix should peak at half the click's
    // own peak.
    auto mix = device.render(click.size());
    ASSERT_EQ(mix.size(), click.size());
    EXPECT_NEAR(peak(mix), tob::db_to_gain(-6.0) * peak(click), 1e-4f);
}

// The mouse or a pad resting on a choice draws it hovered; the picked one must still look picked.
TEST(UiKit, APickedChoiceLooksPickedWhenHoveredToo) {
    const glm::vec4 grey{0.3f, 0.3f, 0.35f, 1.0f};
    game::Sfx sfx;
    for (bool picked : {true, false}) {
        auto b = ui::button(sfx, "보통", grey);
        ui::show_choice(b.get(), picked, grey);
        const glm::vec4 base = picked ? ui::PICKED_COLOR : grey;
        // A picked choice gets its edge from mark_on(), and an unpicked one the 35% darker edge of
        // a plain button. The same edge is expected under hover, where only the background is
        // lightened, so the mark survives the pointer resting on it.
        const glm::vec4 edge = picked ? ui::mark_on(base) : ui::darkened(grey, 0.35f);
        expect_color(b->get_style("normal")->bg, base, "normal");
        expect_color(b->get_style("normal")->border_color, edge, "normal border");
        expect_color(b->get_style("hover")->bg, ui::lightened(base, 0.12f), "hover");
        expect_color(b->get_style("hover")->border_color, edge, "hover border");
    }
}
