/*
 * The tests build small control trees, run a frame so that layout settles, and compare rectangles,
 * events or drawn colours with numbers worked out by hand. Tests that use the shared fixture lay
 * out on a 1280x720 canvas unless they resize the window. Pointer events follow a frame, because
 * hit testing needs the laid-out rectangles. Drawing tests render into a canvas and probe the
 * colour at a point, and they need no new frame after a change of colour, style or visibility.
 */
#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_root.h"
#include "support/canvas_probe.h"
#include "support/ui_fixture.h"

using namespace tob;
using tob::testing::UiFixture;

namespace {

// Adds a bare control whose only demand on layout is `min`, so expected sizes follow from the
// numbers passed in. With the default flags it fills its slot across but claims no spare room
// along the box.
Control* sized(Control* parent, glm::vec2 min, uint8_t h = SIZE_FILL, uint8_t v = SIZE_FILL) {
    auto* c = parent->add<Control>();
    c->custom_minimum_size = min;
    c->size_flags_h = h;
    c->size_flags_v = v;
    return c;
}

}  // namespace

// The scale is the smaller of the two window-to-base ratios, and the canvas is the window divided
// by it. For 2560x1080 the ratios to 1280x720 are 2 and 1.5, so the height stays 720 and the width
// grows to 2560 / 1.5 = 1706.67. Upright windows use 440x782 instead: 640x720 gives 1.45 and 0.92,
// so there the height decides.
TEST(UiScale, CanvasExpandsAlongTheLongerSide) {
    struct Case {
        glm::ivec2 window;
        float scale;
        glm::vec2 canvas;
    } cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{1920, 1080}, 1.5f, {1280, 720}},
        {{2560, 1080}, 1.5f, {1706.67f, 720}},
        {{1000, 1000}, 0.78125f, {1280, 1280}},
        // Taller than wide: the upright base, fitted by the narrow side unless the window is nearly square.
        {{390, 844}, 390.0f / 440.0f, {440, 844 * 440.0f / 390.0f}},
        {{640, 720}, 720.0f / 782.0f, {640 * 782.0f / 720.0f, 782}},
        {{1080, 2400}, 1080.0f / 440.0f, {440, 2400 * 440.0f / 1080.0f}},
    };
    // One root serves all the cases, so each resize must also replace what the previous window
    // left behind.
    Tree tree;
    UiRoot ui(tree);
    for (const Case& c : cases) {
        ui.set_window_size(c.window);
        EXPECT_FLOAT_EQ(ui.scale(), c.scale) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(ui.canvas_size().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(ui.canvas_size().y, c.canvas.y, 0.01f);
    }
}

TEST_F(UiFixture, VerticalBoxStacksChildrenAndSharesSpareRoomByRatio) {
    auto* box = add<VBoxContainer>();
    box->set_rect({{100, 50}, {200, 400}});
    box->add_constant_override("separation", 10);
    Control* a = sized(box, {50, 40});
    // Shrinking across the box keeps this child at its minimum width of 0, while the expand flag
    // still lets it grow downwards.
    Control* b = sized(box, {0, 20}, SIZE_SHRINK_CENTER, SIZE_EXPAND_FILL);
    Control* c = sized(box, {30, 60}, SIZE_FILL, SIZE_EXPAND_FILL);
    c->stretch_ratio = 3.0f;
    frame();
    // 400 - (40 + 20 + 60 + 2 * 10) = 260 spare, shared 1 : 3.
    EXPECT_EQ(a->global_position(), glm::vec2(100, 50));
    EXPECT_EQ(a->size(), glm::vec2(200, 40));
    EXPECT_EQ(b->position(), glm::vec2(100, 50));  // centred across: (200 - 0) / 2
    // Counting their own minimums, b and c have 400 - 40 - 2 * 10 = 340 to divide 1 : 3, which
    // gives 85 and 255. Then c starts at 40 + 10 + 85 + 10 = 145.
    EXPECT_EQ(b->size(), glm::vec2(0, 85));
    EXPECT_EQ(c->position(), glm::vec2(0, 145));
    EXPECT_EQ(c->size(), glm::vec2(200, 255));
    // The minimum ignores the rectangle the box was given: the widest child is 50, and the heights
    // with two gaps make 40 + 20 + 60 + 20 = 140.
    EXPECT_EQ(box->minimum_size(), glm::vec2(50, 140));
}

TEST_F(UiFixture, HorizontalBoxAlignsWhenNothingExpands) {
    auto* box = add<HBoxContainer>();
    box->set_rect({{0, 0}, {100, 20}});
    // With no expanding child the 100 - (20 + 30) = 50 left over stays in one piece, and End puts
    // it before the first child. Hence a starts at 50 and b at 70.
    box->alignment = BoxAlign::End;
    Control* a = sized(box, {20, 10});
    Control* b = sized(box, {30, 10}, SIZE_FILL, SIZE_SHRINK_END);
    frame();
    EXPECT_EQ(a->position(), glm::vec2(50, 0));
    // Shrinking to the end works on the cross axis: b keeps its height of 10 and sits at 20 - 10 =
    // 10.
    EXPECT_EQ(b->position(), glm::vec2(70, 10));
    EXPECT_EQ(b->size(), glm::vec2(30, 10));
}

TEST_F(UiFixture, GridColumnsTakeTheirWidestCell) {
    auto* grid = add<GridContainer>();
    grid->columns = 2;
    grid->add_constant_override("h_separation", 4);
    grid->add_constant_override("v_separation", 6);
    // Three cells in two columns leave the second row half empty. The columns become max(10, 20) =
    // 20 and 30 wide, the rows max(10, 5) = 10 and 15 high.
    Control* cells[] = {sized(grid, {10, 10}), sized(grid, {30, 5}), sized(grid, {20, 15})};
    frame();
    EXPECT_EQ(grid->minimum_size(), glm::vec2(20 + 4 + 30, 10 + 6 + 15));
    EXPECT_EQ(cells[1]->position(), glm::vec2(24, 0));
    // The cell asked for a height of 5 but fills its row, which is 10 high.
    EXPECT_EQ(cells[1]->size(), glm::vec2(30, 10));
    EXPECT_EQ(cells[2]->position(), glm::vec2(0, 16));
}

TEST_F(UiFixture, PanelContainerWrapsItsChildInTheStyleMargins) {
    StyleBox sb;
    sb.bg = {0, 0, 0, 1};
    sb.content_margin = {18, 10.8f, 18, 10.8f};
    theme->set_style("PanelContainer/panel", sb);
    auto* center = add<CenterContainer>();
    center->set_anchors_preset(Preset::FullRect);
    auto* panel = center->add<PanelContainer>();
    Control* inside = sized(panel, {100, 50});
    frame();
    // The margins add on both sides: 100 + 2 * 18 = 136 and 50 + 2 * 10.8 = 71.6.
    EXPECT_EQ(panel->size(), glm::vec2(136, 71.6f));
    // Centring lands on whole units: (720 - 71.6) / 2 = 324.2 is floored to 324. The child inside
    // still keeps its fractional margin offset.
    EXPECT_EQ(panel->position(), glm::floor((glm::vec2(1280, 720) - panel->size()) * 0.5f));
    EXPECT_EQ(inside->global_position(), panel->global_position() + glm::vec2(18, 10.8f));
}

TEST_F(UiFixture, AnchorPresetsFollowTheCanvasAndGrowFromTheirMinimum) {
    Control* corner = sized(layer->root(), {100, 40});
    // The second argument is the gap to the anchored edges, so the far corner of the control ends
    // 20 and 10 units inside the canvas.
    corner->set_anchors_preset(Preset::BottomRight, {20, 10});
    Control* middle = sized(layer->root(), {200, 100});
    middle->set_anchors_preset(Preset::Center);
    frame();
    EXPECT_EQ(corner->position(), glm::vec2(1280 - 20 - 100, 720 - 10 - 40));
    EXPECT_EQ(middle->position(), glm::vec2(540, 310));
    ui.set_window_size({1920, 1080});  // same canvas: same layout
    frame();
    EXPECT_EQ(middle->position(), glm::vec2(540, 310));
    ui.set_window_size({1000, 1000});
    frame();
    // The square window gives a 1280x1280 canvas, so only the vertical centre moves: (1280 - 100)
    // / 2 = 590.
    EXPECT_EQ(middle->position(), glm::vec2(540, 590));
}

TEST_F(UiFixture, PointerGoesToTheTopmostControlAndRespectsFilters) {
    auto* back = add<ColorRect>();
    back->set_rect({{0, 0}, {400, 400}});
    auto* pass = add<ColorRect>();
    pass->set_rect({{0, 0}, {200, 200}});
    pass->mouse_filter = MouseFilter::Pass;
    // At (10, 10) all three rectangles overlap. The ghost lies on top but is skipped, and `pass`
    // is a sibling of `back` and not its child, so the event does not fall through to `back`.
    auto* ghost = pass->add<ColorRect>();
    ghost->set_rect({{0, 0}, {50, 50}});
    ghost->mouse_filter = MouseFilter::Ignore;
    frame();

    int entered_back = 0, entered_pass = 0;
    back->mouse_entered.connect([&] { ++entered_back; });
    pass->mouse_entered.connect([&] { ++entered_pass; });
    // Over the ignored child the pass-through parent is hovered; a Pass control with no Stop
    // ancestor lets the event through to the game.
    EXPECT_FALSE(send(InputEvent::Type::MouseMotion, {10, 10}));
    EXPECT_TRUE(pass->is_hovered());
    EXPECT_EQ(entered_pass, 1);
    // This point is outside `pass`, so `back` takes it, and with its default filter it consumes
    // the event.
    EXPECT_TRUE(send(InputEvent::Type::MouseMotion, {300, 300}));
    EXPECT_TRUE(back->is_hovered());
    EXPECT_EQ(entered_back, 1);
    // Nothing lies here, so the event is left for the game and the old hover has to be dropped.
    EXPECT_FALSE(send(InputEvent::Type::MouseMotion, {600, 600}));
    EXPECT_FALSE(back->is_hovered());
}

TEST_F(UiFixture, HigherLayersTakePointerEventsFirst) {
    auto* low = add<Button>("a");
    low->set_rect({{0, 0}, {100, 100}});
    // Layer 5 lies above the fixture's own layer. The buttons overlap only between 50 and 100 on
    // both axes, so (75, 75) hits both and (25, 25) just the lower one.
    auto* top_layer = tree.root()->add<UiLayer>(5);
    auto* high = top_layer->root()->add<Button>("b");
    high->set_rect({{50, 50}, {100, 100}});
    int low_n = 0, high_n = 0;
    low->pressed.connect([&] { ++low_n; });
    high->pressed.connect([&] { ++high_n; });
    frame();
    EXPECT_TRUE(click({75, 75}));
    EXPECT_TRUE(click({25, 25}));
    // A hidden layer must stop taking events: the same click at (75, 75) now reaches the lower
    // button, giving it its second press against one for the upper.
    top_layer->visible = false;
    frame();
    EXPECT_TRUE(click({75, 75}));
    EXPECT_EQ(high_n, 1);
    EXPECT_EQ(low_n, 2);
}

TEST_F(UiFixture, ButtonFiresOnReleaseOverItOnly) {
    auto* b = add<Button>("확인");
    b->set_rect({{100, 100}, {200, 60}});
    int presses = 0;
    b->pressed.connect([&] { ++presses; });
    frame();
    click({150, 120});
    EXPECT_EQ(presses, 1);
    // Dragged off before release: no press, and the release still goes to the button.
    send(InputEvent::Type::MouseDown, {150, 120});
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Pressed);
    send(InputEvent::Type::MouseMotion, {500, 500});
    // The button holds the pointer after the press, yet it looks pressed only while the pointer is
    // over it.
    EXPECT_NE(b->draw_mode(), Button::DrawMode::Pressed);
    send(InputEvent::Type::MouseUp, {500, 500});
    EXPECT_EQ(presses, 1);
    // Right clicks and disabled buttons do nothing.
    send(InputEvent::Type::MouseDown, {150, 120}, PointerButton::Right);
    send(InputEvent::Type::MouseUp, {150, 120}, PointerButton::Right);
    // Disabling comes after the right-button events, so the single count below covers both: a
    // press from either would raise it to 2.
    b->disabled = true;
    click({150, 120});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(b->draw_mode(), Button::DrawMode::Disabled);
}

TEST_F(UiFixture, ToggleButtonFlipsItsState) {
    auto* b = add<Button>("x");
    b->set_rect({{0, 0}, {50, 50}});
    b->toggle_mode = true;
    std::vector<bool> seen;
    // The signal carries the new state, so a button that starts off reports true first and false
    // on the second click.
    b->toggled.connect([&](bool on) { seen.push_back(on); });
    frame();
    click({10, 10});
    click({10, 10});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiFixture, ButtonDrawsTheStyleOfItsState) {
    StyleBox normal, hover;
    normal.bg = {1, 0, 0, 1};
    hover.bg = {0, 1, 0, 1};
    theme->set_style("Button/normal", normal);
    theme->set_style("Button/hover", hover);
    // The button has no text, so the probe at its centre meets nothing but the style's background.
    auto* b = add<Button>();
    b->set_rect({{0, 0}, {100, 50}});
    frame();
    Canvas c;
    ui.draw(c);
    EXPECT_EQ(*tob::testing::color_at(c, {50, 25}), normal.bg);
    send(InputEvent::Type::MouseMotion, {50, 25});
    // Clearing first makes sure the probe reads this draw alone. There is no frame in between, so
    // the button must choose its style while drawing.
    c.clear();
    ui.draw(c);
    EXPECT_EQ(*tob::testing::color_at(c, {50, 25}), hover.bg);
    // An override on the control wins over the theme.
    StyleBox mine;
    mine.bg = {0, 0, 1, 1};
    b->add_style_override("hover", mine);
    c.clear();
    ui.draw(c);
    EXPECT_EQ(*tob::testing::color_at(c, {50, 25}), mine.bg);
}

TEST_F(UiFixture, ThemeItemsComeFromTheNearestAncestorThatHasThem) {
    theme->set_color("Label/font_color", {1, 0, 0, 1});
    theme->default_font_size = 24;
    auto* panel = add<Control>();
    auto inner_theme = std::make_shared<Theme>();
    // The inner theme holds just this one item. The label's colour and font are missing from it,
    // so those lookups have to go on to the outer theme, item by item.
    inner_theme->set_constant("Label/font_size", 40);
    panel->theme = inner_theme;
    auto* l = panel->add<Label>("x");
    auto* plain = add<Label>("y");
    EXPECT_EQ(l->get_font_size(), 40);
    EXPECT_EQ(l->get_color("font_color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(l->get_font(), theme->font.get());
    // No theme above this label sets a font size for labels, so it falls back to the default size.
    // A size set on the label itself then beats that.
    EXPECT_EQ(plain->get_font_size(), 24);
    plain->set_font_size(30);
    EXPECT_EQ(plain->get_font_size(), 30);
}

TEST_F(UiFixture, LabelSizesToItsLinesAndWrapsAtItsWidth) {
    auto* l = add<Label>("ab cd\nefg");
    frame();
    // The test font is 12 wide per character and 30 high per line: the longer line, "ab cd", has 5
    // characters.
    EXPECT_EQ(l->minimum_size(), glm::vec2(5 * 12, 2 * 30));
    auto* box = add<VBoxContainer>();
    // A width of 50 holds four characters (48) but not five (60), so "ab cd" must break at its
    // space.
    box->set_rect({{0, 0}, {50, 300}});
    auto* w = box->add<Label>("ab cd efghij");
    w->autowrap = true;
    frame();
    frame();  // the wrapped height follows the width of the frame before
    // "efghij" is wider than a whole line, so it breaks between characters.
    ASSERT_EQ(w->lines().size(), 4u);
    EXPECT_EQ(w->lines()[0].text, "ab");
    EXPECT_EQ(w->lines()[1].text, "cd");
    EXPECT_EQ(w->lines()[2].text, "efgh");
    EXPECT_EQ(w->lines()[3].text, "ij");
    // A wrapping label asks for no width of its own, so that its container can set it; its height
    // is still that of its four lines.
    EXPECT_EQ(w->minimum_size(), glm::vec2(0, 4 * 30));
}

TEST_F(UiFixture, ClickingAFocusableControlFocusesItAndKeysFollowFocus) {
    // Counts key presses and consumes every event it gets, so the result of `ui.input` shows
    // whether a key reached it.
    struct Field : Control {
        int keys = 0;
        Field() { focusable = true; }
        bool _gui_input(const UiEvent& e) override {
            if (e.type == InputEvent::Type::KeyDown) ++keys;
            return true;
        }
    };
    auto* f = add<Field>();
    f->set_rect({{0, 0}, {100, 30}});
    auto* other = add<ColorRect>();
    other->set_rect({{0, 100}, {100, 30}});
    frame();
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    // Without a focused control the key is not consumed and stays available to the game.
    EXPECT_FALSE(ui.input(key));
    click({10, 10});
    EXPECT_TRUE(f->has_focus());
    EXPECT_TRUE(ui.input(key));
    EXPECT_EQ(f->keys, 1);
    // Clicking a control that cannot take focus still takes it away from the field.
    click({10, 110});
    EXPECT_FALSE(f->has_focus());
    EXPECT_FALSE(ui.input(key));
}

TEST_F(UiFixture, FreedControlsAreForgottenByHoverCaptureAndFocus) {
    auto* b = add<Button>("x");
    b->set_rect({{0, 0}, {100, 100}});
    b->focusable = true;
    frame();
    send(InputEvent::Type::MouseMotion, {10, 10});
    // After this the layer refers to the button in three ways: as hovered, as holder of the press
    // and as focused.
    send(InputEvent::Type::MouseDown, {10, 10});
    // The button is freed during the next frame, not here. The later events would reach a dead
    // object if any of the three references outlived it.
    b->queue_free();
    frame();
    EXPECT_FALSE(send(InputEvent::Type::MouseUp, {10, 10}));
    EXPECT_FALSE(send(InputEvent::Type::MouseMotion, {20, 20}));
    EXPECT_EQ(layer->focus(), nullptr);
    EXPECT_EQ(layer->hovered(), nullptr);
}

TEST_F(UiFixture, ModulateFadesABranchAndEveryColourInIt) {
    auto* panel = add<ColorRect>(glm::vec4(1, 0, 0, 1));
    panel->set_rect({{0, 0}, {200, 200}});
    auto* inner = panel->add<ColorRect>(glm::vec4(0, 1, 0, 0.5f));
    inner->set_rect({{50, 50}, {50, 50}});
    auto* other = add<ColorRect>(glm::vec4(0, 0, 1, 1));
    other->set_rect({{300, 0}, {50, 50}});
    frame();
    panel->modulate = {1, 1, 1, 0.5f};
    inner->modulate = {0.5f, 1, 1, 1};
    Canvas c;
    ui.draw(c);
    EXPECT_EQ(tob::testing::color_at(c, {10, 10}), glm::vec4(1, 0, 0, 0.5f));
    // Both factors apply to the inner colour: alpha 0.5 * 0.5 = 0.25 from the panel, and red 0 *
    // 0.5 = 0 from its own. The probe returns the topmost colour as drawn, not blended with the
    // panel below.
    EXPECT_EQ(tob::testing::color_at(c, {60, 60}), glm::vec4(0, 1, 0, 0.25f));
    EXPECT_EQ(tob::testing::color_at(c, {310, 10}), glm::vec4(0, 0, 1, 1));
    // With zero alpha the whole branch is skipped, so the probe finds no colour at all, not even a
    // transparent one.
    panel->modulate.a = 0.0f;
    c.clear();
    ui.draw(c);
    EXPECT_FALSE(tob::testing::color_at(c, {60, 60}));
}

TEST_F(UiFixture, ExpandingCellsShareTheRoomEquallyWhateverTheirMinimum) {
    auto* row = add<HBoxContainer>();
    row->set_rect({{0, 0}, {600, 20}});
    Control* wide = sized(row, {250, 10}, SIZE_EXPAND_FILL);
    Control* narrow = sized(row, {50, 10}, SIZE_EXPAND_FILL);
    Control* huge = sized(row, {100, 10}, SIZE_EXPAND_FILL);
    frame();
    // The other two split what is left, (600 - 250) / 2 = 175 each, whatever their own minimums of
    // 50 and 100.
    EXPECT_EQ(wide->size().x, 250.0f);  // above the equal share of 200: kept at its minimum
    EXPECT_EQ(narrow->size().x, 175.0f);
    EXPECT_EQ(huge->size().x, 175.0f);
    auto* grid = add<GridContainer>();
    grid->columns = 3;
    grid->set_rect({{0, 100}, {330, 40}});
    grid->add_constant_override("h_separation", 15);
    // Two gaps leave 330 - 2 * 15 = 300, or 100 a column. All three minimums are below that, so
    // none disturbs the equal split.
    for (float w : {90.0f, 40.0f, 60.0f}) sized(grid, {w, 10}, SIZE_EXPAND_FILL);
    frame();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<Control*>(grid->child(i))->size().x, 100.0f) << i;
}

TEST(UiGradient, ImageRunsFromStartToEndAlongItsAxis) {
    glm::vec4 a{1, 0, 0, 1}, b{0, 0, 1, 0.5f};
    // The end points are fractions of the image size, so the axis is slanted and ends at the
    // bottom edge, 0.4 of the way across.
    auto img = linear_gradient_image({64, 64}, a, b, {0, 0}, {0.4f, 1.0f});
    ASSERT_EQ(img->width, 64);
    auto near = [](glm::vec4 got, glm::vec4 want) {
        return glm::all(glm::lessThan(glm::abs(got - want), glm::vec4(0.02f)));
    };
    EXPECT_TRUE(near(img->get_pixel(0, 0), a));
    EXPECT_TRUE(near(img->get_pixel(63, 63), b));  // beyond the end point: the end colour
    // Halfway along the axis, (0.2, 0.5), is the mix; across the axis the colour stays.
    glm::vec4 half = img->get_pixel(12, 31);
    EXPECT_NEAR(half.r, 0.5f, 0.03f);
    EXPECT_NEAR(half.a, 0.75f, 0.03f);
    // (1, -0.4) is perpendicular to the axis (0.4, 1), since 0.4 - 0.4 = 0. The point moves to
    // (0.5, 0.38), pixel (32, 24), without changing its place along the gradient.
    glm::vec2 across = glm::vec2(0.2f, 0.5f) + glm::vec2(1.0f, -0.4f) * 0.3f;
    glm::vec4 same = img->get_pixel(int(across.x * 64), int(across.y * 64));
    EXPECT_NEAR(same.r, half.r, 0.03f);
}

// A control that keeps the 3D view's labels off tells the canvas its rectangle while it is drawn:
// not while it is hidden or faded out, nor the rectangles of its children unless they ask too.
TEST_F(UiFixture, ControlsThatKeepLabelsOffHandTheirRectanglesToTheCanvas) {
    auto* banner = add<Control>();
    banner->set_rect({{100, 50}, {200, 40}});
    banner->keeps_labels_off = true;
    auto* inside = banner->add<Control>();
    inside->set_rect({{10, 10}, {20, 20}});
    frame();
    // Each call draws into a new canvas, so no rectangle can linger from an earlier draw. The list
    // is returned by value and outlives that canvas.
    auto drawn = [&] {
        Canvas c;
        ui.draw(c);
        return c.label_keep_out();
    };
    const std::vector<Rect2> once = drawn();
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].pos, glm::vec2(100, 50));
    EXPECT_EQ(once[0].size, glm::vec2(200, 40));
    banner->modulate.a = 0.0f;
    EXPECT_TRUE(drawn().empty());
    // Alpha is restored first, so that hiding the banner is the only reason left for an empty
    // list.
    banner->modulate.a = 1.0f;
    banner->visible = false;
    EXPECT_TRUE(drawn().empty());
    // Clearing the canvas for the next frame forgets them.
    banner->visible = true;
    Canvas c;
    ui.draw(c);
    c.clear();
    EXPECT_TRUE(c.label_keep_out().empty());
}
