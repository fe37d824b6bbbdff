/*
 * Walks a gamepad pick over a small screen of buttons and checks which button it rests on, what
 * gets pressed and which inputs the UI leaves to the game. The pick moves only within a shown
 * control marked as a pad scope, and an open dialog with its own scope takes over from the screen
 * beneath. Tests send one button at a time through the fixture and read the pick from the layer.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/rects.h"
#include "support/ui_fixture.h"

using namespace tob;

namespace {

struct PadNav : tob::testing::UiFixture {
    // A screen of two rows of two buttons; a dialog with one button, hidden, over all of it.
    Control* screen = add<Control>();
    // Row by row: 0 and 1 on top, 2 and 3 below; presses uses the same indices.
    Button* grid[4] = {};
    int presses[4] = {};
    ColorRect* dialog = add<ColorRect>(glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    Button* ok = nullptr;
    int backs = 0;

    PadNav() {
        screen->set_anchors_preset(Preset::FullRect);
        screen->mouse_filter = MouseFilter::Ignore;
        screen->pad_scope = true;
        const glm::vec2 at[4] = {{100, 100}, {400, 100}, {100, 300}, {400, 300}};
        for (int i = 0; i < 4; ++i) {
            grid[i] = screen->add<Button>("b" + std::to_string(i));
            grid[i]->set_rect({at[i], {200, 80}});
            grid[i]->pressed.connect([this, i] { ++presses[i]; });
        }
        dialog->set_anchors_preset(Preset::FullRect);
        dialog->pad_scope = true;
        dialog->visible = false;
        ok = dialog->add<Button>("ok");
        ok->set_rect({{500, 500}, {100, 60}});
        ui.pad_back.connect([this] { ++backs; });
        frame();
    }
    // Updates the UI after each button, so the pick can be read straight away. Returns whether the
    // UI took the button; false leaves it to the game.
    bool pad(PadButton b) {
        InputEvent e;
        e.type = InputEvent::Type::PadDown;
        e.pad_button = b;
        const bool took = ui.input(e);
        ui.update();
        return took;
    }
};

TEST_F(PadNav, TheDpadWalksTheButtonsAndAPressesThePickedOne) {
    EXPECT_EQ(layer->pad_focus(), nullptr);
    EXPECT_TRUE(pad(PadButton::DpadDown));
    EXPECT_EQ(layer->pad_focus(), grid[0]) << "the first press only shows where the pick starts";
    EXPECT_TRUE(grid[0]->has_pad_focus());
    pad(PadButton::DpadRight);
    EXPECT_EQ(layer->pad_focus(), grid[1]);
    pad(PadButton::DpadRight);
    EXPECT_EQ(layer->pad_focus(), grid[1]) << "nothing further right";
    pad(PadButton::DpadDown);
    EXPECT_EQ(layer->pad_focus(), grid[3]);
    pad(PadButton::DpadLeft);
    EXPECT_EQ(layer->pad_focus(), grid[2]);
    // The picked button is drawn like one under the mouse.
    EXPECT_EQ(grid[2]->draw_mode(), Button::DrawMode::Hover);
    EXPECT_TRUE(pad(PadButton::A));
    EXPECT_EQ(presses[2], 1);
    EXPECT_EQ(presses[0] + presses[1] + presses[3], 0);
}

TEST_F(PadNav, DisabledAndHiddenButtonsAreSkipped) {
    // Only b0 and b3, which lie diagonally, can still be picked, so each move has to cross both
    // row and column.
    grid[1]->disabled = true;
    grid[2]->visible = false;
    pad(PadButton::DpadRight);
    pad(PadButton::DpadRight);
    EXPECT_EQ(layer->pad_focus(), grid[3]) << "right of b0 with b1 disabled is b3";
    pad(PadButton::DpadLeft);
    EXPECT_EQ(layer->pad_focus(), grid[0]);
    pad(PadButton::DpadDown);
    EXPECT_EQ(layer->pad_focus(), grid[3]);
}

TEST_F(PadNav, AnOpenDialogTakesThePadAndClosingItReturnsToThePickBeneath) {
    pad(PadButton::DpadDown);
    pad(PadButton::DpadRight);
    ASSERT_EQ(layer->pad_focus(), grid[1]);
    dialog->visible = true;
    frame();
    // Opening the dialog shows no pick in it yet; the next direction press only reveals one on its
    // button.
    EXPECT_EQ(layer->pad_focus(), nullptr);
    pad(PadButton::DpadUp);
    EXPECT_EQ(layer->pad_focus(), ok);
    pad(PadButton::DpadUp);
    EXPECT_EQ(layer->pad_focus(), ok) << "the screen's buttons under the dialog are out of reach";
    int ok_presses = 0;
    ok->pressed.connect([&] { ++ok_presses; });
    pad(PadButton::A);
    EXPECT_EQ(ok_presses, 1);
    EXPECT_EQ(presses[1], 0);
    dialog->visible = false;
    // The pick comes back with the frame alone, without another pad press.
    frame();
    EXPECT_EQ(layer->pad_focus(), grid[1]);
}

TEST_F(PadNav, BAsksToGoBackAndOtherButtonsStayTheGames) {
    EXPECT_TRUE(pad(PadButton::B));
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(pad(PadButton::Start));
    EXPECT_FALSE(pad(PadButton::LeftShoulder));
    // The dialog's scope is hidden, so no shown scope is left: B is not taken and the count of
    // backs stays at 1.
    screen->pad_scope = false;
    EXPECT_FALSE(pad(PadButton::B)) << "with no scope shown the pad is the game's";
    EXPECT_FALSE(pad(PadButton::DpadDown));
    EXPECT_FALSE(pad(PadButton::A));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(presses[0], 0);
}

TEST_F(PadNav, TheMouseTakesOverFromThePad) {
    pad(PadButton::DpadDown);
    ASSERT_EQ(layer->pad_focus(), grid[0]);
    InputEvent move;
    move.type = InputEvent::Type::MouseMotion;
    // Away from all the buttons, so the movement itself clears the pick and not a button under the
    // pointer.
    move.pos = {10, 10};
    move.delta = {3, 0};
    ui.input(move);
    ui.update();
    EXPECT_EQ(layer->pad_focus(), nullptr);
    pad(PadButton::A);
    EXPECT_EQ(presses[0], 0) << "A picks again before it presses";
    EXPECT_EQ(layer->pad_focus(), grid[0]);
}

}  // namespace
