/*
 * Runs the settings dialog against a real OptionsStore in a temporary directory and presses its
 * controls by clicking at their positions. A press goes through the UI to the store, which writes
 * the file and announces the change, and the dialog then redraws its values from there. The tests
 * check both directions: presses that reach the store and the file, and store changes that reach
 * the widgets.
 */
#include "game/ui/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/profile/options.h"
#include "game/sound/sfx.h"
#include "game/ui/ui.h"
#include "peers.h"
#include "support/ui_fixture.h"

using namespace game;

namespace {

struct SettingsDialogTest : tob::testing::UiFixture {
    testpeers::TempDir dir;
    // Built from dir.path, so dir has to stay declared before it.
    OptionsStore store{dir.path};
    Sfx sfx;
    SettingsDialog* dialog = nullptr;

    SettingsDialogTest() {
        // A copy of the theme gets the test font, so the theme returned by ui::theme() keeps its
        // own.
        theme = std::make_shared<tob::Theme>(*ui::theme());
        theme->font = std::make_shared<tob::testing::BoxFont>();
        layer->root()->theme = theme;
        dialog = add<SettingsDialog>(sfx, store);
        dialog->open();
        frame();
    }
    const SettingsDialog::Widgets& p() const { return dialog->widgets(); }
    bool press(tob::Control* c) {
        // Updated before the position is read, because the click is aimed at the centre of the
        // control. The result tells only whether the UI took the click, not whether an option
        // changed.
        ui.update();
        const bool took = click(c->global_position() + c->size() * 0.5f);
        ui.update();
        return took;
    }
};

TEST_F(SettingsDialogTest, EveryControlChangesItsOptionAtOnceAndTheFileWithIt) {
    struct Case {
        const char* what;
        // Picks the button from the widgets when the case runs, since the table is not tied to one
        // set of pointers.
        std::function<tob::Button*(const SettingsDialog::Widgets&)> button;
        std::function<void(Options&)> expect;
    };
    const Case cases[] = {
        {"volume down", [](auto& p) { return p.volume_down; }, [](Options& o) { o.volume = 90; }},
        {"mute", [](auto& p) { return p.mute; }, [](Options& o) { o.mute = true; }},
        {"sensitivity up", [](auto& p) { return p.sensitivity_up; }, [](Options& o) { o.sensitivity = 125; }},
        {"sensitivity down", [](auto& p) { return p.sensitivity_down; },
         [](Options& o) { o.sensitivity = 75; }},
        {"invert", [](auto& p) { return p.invert_y; }, [](Options& o) { o.invert_y = true; }},
        {"fullscreen", [](auto& p) { return p.fullscreen; }, [](Options& o) { o.fullscreen = true; }},
        {"낮음", [](auto& p) { return p.quality[0]; }, [](Options& o) { o.quality = Quality::LOW; }},
        {"높음", [](auto& p) { return p.quality[2]; }, [](Options& o) { o.quality = Quality::HIGH; }},
        {"fps", [](auto& p) { return p.show_fps; }, [](Options& o) { o.show_fps = true; }},
    };
    for (const Case& c : cases) {
        // Each case starts again from the defaults, so exactly one option may differ. From 100,
        // the volume moves by 10 and the sensitivity by 25.
        store.set(Options{});
        Options expected;
        c.expect(expected);
        EXPECT_TRUE(press(c.button(p()))) << c.what;
        EXPECT_EQ(store.get(), expected) << c.what;
        // Read back from disk right after the press: there is no separate step to apply or save.
        EXPECT_EQ(load_options(dir.path), expected) << c.what;
    }
}

TEST_F(SettingsDialogTest, ShowsTheValuesAndFollowsChangesMadeElsewhere) {
    EXPECT_EQ(p().volume->text, "100%");
    EXPECT_EQ(p().sensitivity->text, "100%");
    EXPECT_EQ(p().mute->text, "꺼짐");
    EXPECT_EQ(p().fullscreen->text, "꺼짐");
    // The current quality wears the white edge of a choice.
    EXPECT_EQ(p().quality[1]->get_style("normal")->border_color, glm::vec4(1.0f));
    EXPECT_NE(p().quality[0]->get_style("normal")->border_color, glm::vec4(1.0f));
    Options o;
    o.fullscreen = true;  // F11 while the dialog is open
    o.volume = 30;
    o.quality = Quality::LOW;
    // No frame is run after this, so the widgets must follow the store's announcement directly.
    store.set(o);
    EXPECT_EQ(p().fullscreen->text, "켜짐");
    EXPECT_EQ(p().volume->text, "30%");
    EXPECT_EQ(p().quality[0]->get_style("normal")->border_color, glm::vec4(1.0f));
    EXPECT_NE(p().quality[1]->get_style("normal")->border_color, glm::vec4(1.0f));
}

TEST_F(SettingsDialogTest, SteppersStopAtTheEndsOfTheirRanges) {
    // From 100 to 400 in steps of 25 takes 12 presses, and the way back down to 25 takes 15. The
    // spare presses must leave the value at its limit.
    for (int i = 0; i < 20; ++i) press(p().sensitivity_up);
    EXPECT_EQ(store.get().sensitivity, Options::SENSITIVITY_MAX);
    EXPECT_TRUE(p().sensitivity_up->disabled);
    for (int i = 0; i < 20; ++i) press(p().sensitivity_down);
    EXPECT_EQ(store.get().sensitivity, Options::SENSITIVITY_MIN);
    EXPECT_TRUE(p().sensitivity_down->disabled);
    // Moving away from the top must enable the other button again.
    EXPECT_FALSE(p().sensitivity_up->disabled);
    // Ten presses reach 0 and two more must not go below it.
    for (int i = 0; i < 12; ++i) press(p().volume_down);
    EXPECT_EQ(store.get().volume, 0);
    EXPECT_EQ(p().volume->text, "0%");
    EXPECT_TRUE(p().volume_down->disabled);
}

TEST_F(SettingsDialogTest, TheDialogCatchesThePointerAndClosesWithItsButton) {
    EXPECT_TRUE(click({5.0f, 5.0f})) << "the dimmer takes presses beside the panel";
    EXPECT_TRUE(press(p().close));
    EXPECT_FALSE(dialog->is_open());
    frame();
    // The same point that the dimmer caught before now falls through, so a closed dialog does not
    // block what lies under it.
    EXPECT_FALSE(click({5.0f, 5.0f}));
}

TEST_F(SettingsDialogTest, FitsInsideTheBaseCanvas) {
    // The panel is the first child of the dialog's first child. If that nesting changes, the cast
    // may give null and the assertion stops the test.
    auto* panel = dynamic_cast<tob::Control*>(dialog->child(0)->child(0));
    ASSERT_TRUE(panel);
    const tob::Rect2 r = panel->global_rect();
    EXPECT_GE(r.pos.y, 0.0f);
    EXPECT_LE(r.pos.y + r.size.y, 720.0f);
    EXPECT_GE(r.pos.x, 0.0f);
    EXPECT_LE(r.pos.x + r.size.x, 1280.0f);
}

}  // namespace
