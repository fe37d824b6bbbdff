/*
 * Checks what the in-round HUD shows and does by reading its widgets directly, with no renderer
 * behind it. HudTest holds the peers, the UI root and the helpers. A typical test writes a round's
 * state by hand, opens a HUD on that peer, runs a frame and compares texts, colours and
 * rectangles. Presses go through the UI root as mouse events, so they meet whatever lies on top.
 * Order matters: state set on the round reaches the widgets in the next frame, and geometry is
 * compared after an update. HostHud begins with a host's pause menu already open, and the last
 * tests put the HUD inside a world, where leaving and acting have real effects.
 */
#include "game/ui/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/net/udp_socket.h"
#include "engine/platform/app.h"
#include "engine/platform/input.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/player_local.h"
#include "game/profile/options.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/shell/main.h"
#include "game/sound/sfx.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/box_font.h"
#include "support/round_stage.h"

using namespace game;

namespace {

// The step of one frame, which for_seconds() and run_until() also count time with. Sixty of them
// make a second, so times in the tests are exact to about 0.017 s.
constexpr double FRAME = 1.0 / 60.0;
constexpr glm::vec4 WHITE{1.0f};
// The timer's colour in the last seconds of seeking; its other colour there is WHITE.
constexpr glm::vec4 RED{1.0f, 0.35f, 0.3f, 1.0f};

// The declaration order matters: `ui` is built on `peers.tree`, so `peers` must come first and is
// then destroyed last. `sfx` is handed to the HUD by pointer through the services, and must stay
// for as long as a HUD may use it.
struct HudTest : ::testing::Test {
    testpeers::Peers peers;
    tob::UiRoot ui{peers.tree};
    Sfx sfx;

    // Adds a HUD with hidden touch controls to the shared tree and fixes what its layout depends
    // on: the font and the window size. It runs no frame, so a test can still look at the state
    // before the first one. Tests that need options or visible touch controls add their HUD
    // themselves.
    Hud* open_hud(testpeers::Peer& p) {
        Hud* hud = peers.tree.root()->add<Hud>(p.services(&sfx), std::make_unique<TouchControls>(false));
        // The shared look with a font whose glyphs are plain boxes, so layouts are exact.
        auto look = std::make_shared<tob::Theme>(*ui::theme());
        // The theme was copied above, so this font stays with this HUD and does not leak into the
        // shared theme other tests read.
        look->font = std::make_shared<tob::testing::BoxFont>();
        hud->layer()->root()->theme = look;
        // The tests' literal positions rest on this size: 640 is the middle across, 720 the bottom
        // edge, and 1272 is 8 in from the right.
        ui.set_window_size({1280, 720});
        return hud;
    }
    // A frame of the interface without moving the shared clock: the time left stays put.
    void frame(double dt = FRAME) {
        // Steps the tree alone, not the peers as run_until() does. A phase set with 19.9 s left
        // therefore still has 19.9 s when the widgets are read.
        peers.tree.step(dt);
        ui.update();
    }
    // The small slack absorbs the rounding of repeated additions. 0.4 s is 24 frames, but 24 sums
    // of 1/60 may land a hair below 0.4, and without the slack a 25th frame would run.
    void for_seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += FRAME) frame();
    }
    // An offline peer whose round state the test sets by hand (no rules run on it).
    testpeers::Peer& offline(int my_role) {
        // The peer enters its own round under its network id, which is how the HUD finds the local
        // role. The entry's fourth value is the role, the fifth the score, and the third tells a
        // bot from a person.
        testpeers::Peer& p = peers.add("나");
        RoundStage::round(*p.game).participants[p.net->my_id()] = {"나", 0, false, my_role, 0};
        return p;
    }
    // The round stores the moment a phase ends, not the time left, so `left` is added to the
    // server clock as it stands now. Calling this before moving the clock would make the time
    // shown shorter than `left`.
    static void set_phase(Game& g, const Net& n, int ph, double left) {
        RoundStage::round(g).phase = Phase(ph);
        RoundStage::round(g).phase_end = n.server_time() + left;
    }
    // Steps whole peers, so messages travel and the rules run. The condition is checked before
    // each step and once more after the last, so a state reached in the final step still counts.
    // On a timeout it returns false instead of failing by itself.
    bool run_until(const std::function<bool()>& done, double limit = 10.0) {
        for (double t = 0; t < limit; t += FRAME) {
            if (done()) return true;
            peers.step(FRAME);
        }
        return done();
    }
    // Presses and releases the left button in the middle of `c`, and tells whether the interface
    // took the press. It does not check that `c` itself got it: with something on top, the press
    // goes there, which the blindfold test relies on. The result of the release is dropped.
    bool click(tob::Control* c) {
        // Lays the interface out first, so a control shown just before, such as a button of a menu
        // opened without a frame in between, has its current place.
        ui.update();
        glm::vec2 p = c->global_position() + c->size() * 0.5f;
        tob::InputEvent e;
        e.type = tob::InputEvent::Type::MouseDown;
        // Control positions are in canvas units and input events in window pixels, hence the
        // scale.
        e.pos = p * ui.scale();
        e.button = tob::PointerButton::Left;
        bool took = ui.input(e);
        e.type = tob::InputEvent::Type::MouseUp;
        ui.input(e);
        ui.update();
        return took;
    }
};

// The texts of the labels and buttons shown under `c`.
void shown_texts(tob::Node* n, std::vector<std::string>& out) {
    // A hidden control ends the walk for its whole subtree, even if the children are marked
    // visible themselves. The texts come out parent first and in child order, so tests can compare
    // the list as it is read on screen.
    if (auto* c = dynamic_cast<tob::Control*>(n); c && !c->visible) return;
    if (auto* l = dynamic_cast<tob::Label*>(n); l && !l->text.empty()) out.push_back(l->text);
    if (auto* b = dynamic_cast<tob::Button*>(n)) out.push_back(b->text);
    for (const auto& child : n->children()) shown_texts(child.get(), out);
}

// Compares channel by channel with a small tolerance, as some expected colours are computed by
// lightening or darkening and need not match to the last bit.
bool same(glm::vec4 a, glm::vec4 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-4f)));
}

TEST(HudTimer, TruncatesMinutesAndSeconds) {
    struct Case {
        double rem;
        const char* text;
    };
    for (Case c : {Case{149.7, "2:29"}, {65.0, "1:05"}, {0.0, "0:00"}, {59.99, "0:59"}, {-3.0, "0:00"}})
        EXPECT_EQ(Hud::timer_text(c.rem), c.text) << c.rem;
}

// A phase end a peer set to the far future, or to no end at all, must not overflow the conversion
// to whole seconds.
TEST(HudTimer, TimesBeyondItsRangeShowItsLongest) {
    struct Case {
        double rem;
        const char* text;
    };
    // The longest text, 99:59, is 5999 s, so 6000 is the first whole second past it. 2147483648 is
    // one more than a 32-bit int holds. Not-a-number fails every ordinary comparison, so a plain
    // clamp could let it through; it has to come out as 0:00.
    for (Case c : {Case{6000.0, "99:59"},
                   {2147483648.0, "99:59"},
                   {1e10, "99:59"},
                   {1e300, "99:59"},
                   {std::numeric_limits<double>::infinity(), "99:59"},
                   {-std::numeric_limits<double>::infinity(), "0:00"},
                   {std::numeric_limits<double>::quiet_NaN(), "0:00"}})
        EXPECT_EQ(Hud::timer_text(c.rem), c.text) << c.rem;
}

// The first checks run before any frame, to pin down what a freshly made HUD shows until the
// round's state reaches it.
TEST_F(HudTest, StartsEmptyWithOnlyTheTopAndTheMenuButtonShowing) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    const Hud::Widgets& h = hud->widgets();
    EXPECT_EQ(h.timer->text, "0:00");
    EXPECT_FALSE(h.blindfold->visible);
    EXPECT_FALSE(h.result->visible);
    EXPECT_FALSE(hud->paused());
    EXPECT_EQ(h.message->modulate.a, 0.0f);
    EXPECT_EQ(h.key_hint->text,
              "이동 WASD · 점프 Space · 행동 F/클릭 · 휘파람 T · 카메라 우클릭 드래그 · 줌 휠 · 회전 Q/E · "
              "메뉴 Esc");
    frame();
    // Placed as the layout says: top panel centred 8 below the edge, scoreboard 8 in from the right.
    EXPECT_NEAR(h.top->global_position().x + h.top->size().x * 0.5f, 640.0f, 0.5f);
    EXPECT_EQ(h.top->global_position().y, 8.0f);
    EXPECT_EQ(h.board->global_position().x + h.board->size().x, 1272.0f);
    EXPECT_GE(h.board->size().x, 250.0f);
    EXPECT_EQ(h.menu->global_position(), glm::vec2(10.0f, 10.0f));
    EXPECT_EQ(h.chip->global_position(), glm::vec2(10.0f, 74.0f));
    // The band is 760 wide from 260, so its middle is 260 + 380 = 640. It ends at 170 + 120 = 290,
    // and the result panel and the dizziness line have to start at or below that.
    EXPECT_EQ(h.message->global_rect().pos, glm::vec2(260.0f, 170.0f));
    EXPECT_EQ(h.message->size(), glm::vec2(760.0f, 120.0f));
}

TEST_F(HudTest, TouchDevicesGetNoKeyHint) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = peers.tree.root()->add<Hud>(p.services(&sfx), std::make_unique<TouchControls>(true));
    // Read straight after the HUD is added, without a frame: the hint is settled when the HUD is
    // set up.
    EXPECT_EQ(hud->widgets().key_hint->text, "");
}

// The limit itself is still white: 20.0 s shows 0:20 in white and 19.9 s shows 0:19 in red. The
// hiding row shows that few seconds alone do not turn it red; the phase counts too.
TEST_F(HudTest, TimerIsRedOnlyInTheLastTwentySecondsOfSeeking) {
    struct Case {
        int phase;
        double left;
        glm::vec4 colour;
        const char* text;
    };
    testpeers::Peer& p = offline(SEEKER);
    Hud* hud = open_hud(p);
    for (Case c : {Case{SEEK, 19.9, RED, "0:19"},
                   {SEEK, 20.0, WHITE, "0:20"},
                   {HIDE, 5.0, WHITE, "0:05"},
                   {SEEK, 149.7, WHITE, "2:29"},
                   {SEEK, 0.0, RED, "0:00"}}) {
        set_phase(*p.game, *p.net, c.phase, c.left);
        frame();
        EXPECT_EQ(hud->widgets().timer->text, c.text);
        EXPECT_TRUE(same(hud->widgets().timer->get_color("font_color"), c.colour)) << c.left;
    }
}

TEST_F(HudTest, PhaseLineAndHidersLeft) {
    testpeers::Peer& p = offline(SEEKER);
    // Two hiding bots beside a local seeker: the seeker must not be counted, so two are left.
    RoundStage::round(*p.game).participants[BOT_BASE] = {"봇 토리", 0, true, HIDER, 0};
    RoundStage::round(*p.game).participants[BOT_BASE + 1] = {"봇 뭉치", 0, true, HIDER, 0};
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, SEEK, 60.0);
    frame();
    EXPECT_EQ(hud->widgets().phase->text, "찾는 시간");
    EXPECT_EQ(hud->widgets().hiders->text, "숨은 사람 2명 남음");
    // Both bots are still hiders in these phases, so the count is blank because of the phase, not
    // because nobody is left.
    for (int ph : {WAIT, RESULT}) {
        set_phase(*p.game, *p.net, ph, 5.0);
        frame();
        EXPECT_EQ(hud->widgets().hiders->text, "");
        EXPECT_EQ(hud->widgets().phase->text, PHASE_NAMES[size_t(ph)]);
    }
}

TEST_F(HudTest, ThePlaceItIsToldFollowsThePhaseAndLeavingIsAsked) {
    int left = 0;
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    // The HUD only announces the wish to leave and its owner acts on it. Here the handler just
    // counts, so nothing is torn down in the middle of the test.
    hud->leave_requested.connect([&left] { ++left; });
    set_phase(*p.game, *p.net, HIDE, 20.0);
    hud->set_place("집", "거실");
    frame();
    EXPECT_EQ(hud->widgets().phase->text, "숨는 시간 · 집 거실");
    // With no room the map's name stands alone, and with no map the separator goes as well, so the
    // line never ends in a dangling dot.
    hud->set_place("집", "");
    frame();
    EXPECT_EQ(hud->widgets().phase->text, "숨는 시간 · 집");
    hud->set_place("", "");
    frame();
    EXPECT_EQ(hud->widgets().phase->text, "숨는 시간");
    hud->toggle_pause();
    click(hud->widgets().leave);
    EXPECT_EQ(left, 1);
}

// The blindfold depends on the phase and the local role together, so the test changes one at a
// time.
TEST_F(HudTest, BlindfoldCoversASeekerWhileHidersHide) {
    testpeers::Peer& p = offline(SEEKER);
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, HIDE, 29.2);
    frame();
    EXPECT_TRUE(hud->widgets().blindfold->visible);
    // This countdown rounds up, unlike the timer: 29.2 s left reads 30 here, while the timer's
    // rule would give 0:29. It therefore does not show 0 while some time is still left.
    EXPECT_EQ(hud->widgets().blind_text->text, "눈을 감고 기다려요...\n30\n\n친구들이 숨는 중이에요");

    set_phase(*p.game, *p.net, SEEK, 150.0);
    frame();
    EXPECT_FALSE(hud->widgets().blindfold->visible) << "gone in the first frame of seeking";

    RoundStage::round(*p.game).participants[p.net->my_id()].role = HIDER;
    set_phase(*p.game, *p.net, HIDE, 29.2);
    frame();
    EXPECT_FALSE(hud->widgets().blindfold->visible) << "hiders see where they go";
}

TEST_F(HudTest, TheMenuButtonStaysUsableUnderTheBlindfold) {
    testpeers::Peer& p = offline(SEEKER);
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, HIDE, 20.0);
    frame();
    ASSERT_TRUE(hud->widgets().blindfold->visible);
    EXPECT_TRUE(click(hud->widgets().menu));
    EXPECT_TRUE(hud->paused());
    // The touch controls are off while the menu is open, so presses meant for the menu do not
    // steer the player. Closing the menu must switch them on again, as checked at the end.
    EXPECT_FALSE(hud->touch()->enabled);
    // The open menu catches presses: the menu button beneath it no longer toggles.
    click(hud->widgets().menu);
    EXPECT_TRUE(hud->paused());
    click(hud->widgets().resume);
    EXPECT_FALSE(hud->paused());
    EXPECT_TRUE(hud->touch()->enabled);
}

TEST_F(HudTest, ThePauseMenuOpensTheSettingsAndBackClosesThemFirst) {
    testpeers::Peer& p = offline(HIDER);
    testpeers::TempDir dir;
    OptionsStore options(dir.path);
    // The settings need an options store, which open_hud() does not pass on, so this HUD is added
    // by hand. The store works in a temporary directory and leaves no real settings changed.
    Services services = p.services(&sfx);
    services.options = &options;
    Hud* hud = peers.tree.root()->add<Hud>(services, std::make_unique<TouchControls>(false));
    ui.set_window_size({1280, 720});
    frame();
    hud->toggle_pause();
    frame();
    ASSERT_TRUE(hud->widgets().settings_btn->visible);
    EXPECT_TRUE(click(hud->widgets().settings_btn));
    ASSERT_TRUE(hud->widgets().settings->is_open());
    // The switch acts on the store at once, with no confirming step in between.
    EXPECT_TRUE(click(hud->widgets().settings->widgets().mute));
    EXPECT_TRUE(options.get().mute);
    // One back request closes one layer: the first takes the settings away and leaves the menu
    // open, the second closes the menu.
    hud->toggle_pause();  // the back request
    EXPECT_FALSE(hud->widgets().settings->is_open());
    EXPECT_TRUE(hud->paused());
    hud->toggle_pause();
    EXPECT_FALSE(hud->paused());
}

TEST_F(HudTest, WithoutOptionsThePauseMenuHasNoSettingsButton) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    EXPECT_FALSE(hud->widgets().settings_btn->visible);
    // Without a store the dialog is never made, so this pointer is null and code reading the
    // widgets has to check it first.
    EXPECT_EQ(hud->widgets().settings, nullptr);
}

// The role is changed in the round's data without telling the HUD, so the chip has to pick it up
// by itself in the next frame, text and style together.
TEST_F(HudTest, RoleChipFollowsTheLocalRole) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    frame();
    EXPECT_EQ(hud->widgets().chip_text->text, "숨는 사람");
    EXPECT_TRUE(same(hud->widgets().chip->get_style("panel")->bg, {0.15f, 0.5f, 0.95f, 0.9f}));
    RoundStage::round(*p.game).participants[p.net->my_id()].role = SEEKER;
    frame();
    EXPECT_EQ(hud->widgets().chip_text->text, "수색자");
    const tob::StyleBox* look = hud->widgets().chip->get_style("panel");
    EXPECT_TRUE(same(look->bg, {0.85f, 0.2f, 0.18f, 0.9f}));
    EXPECT_TRUE(same(look->border_color, WHITE));
    EXPECT_EQ(look->border.x, 3.0f);
}

TEST_F(HudTest, MessageShownWhileAnotherFadesStaysItsOwnFullTime) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    tob::Label* line = hud->widgets().message;
    hud->show_message("첫째", WHITE, 1.0);
    // The first message holds for 1.0 s and fades over 0.6 s. At 1.3 s it is 0.3 s into the fade,
    // about half gone, which the wide bounds below allow for.
    for_seconds(1.3);
    ASSERT_GT(line->modulate.a, 0.2f);
    ASSERT_LT(line->modulate.a, 0.8f) << "the first message is fading";

    // The running fade has to be dropped here. Left alone it would end 0.3 s later and take the
    // second message with it, though that one has 2.0 s of its own.
    hud->show_message("둘째", {1, 0.9f, 0.3f, 1}, 2.0);
    EXPECT_EQ(line->text, "둘째");
    EXPECT_EQ(line->modulate.a, 1.0f);
    EXPECT_TRUE(same(line->get_color("font_color"), {1, 0.9f, 0.3f, 1}));
    // Counted from the second message: 1.95 s is just inside its full time, 2.30 s is in the
    // middle of the fade, and 2.65 s is just past the end at 2.6 s.
    for_seconds(1.95);
    EXPECT_EQ(line->modulate.a, 1.0f) << "full opacity for its whole time";
    for_seconds(0.35);
    EXPECT_GT(line->modulate.a, 0.0f);
    EXPECT_LT(line->modulate.a, 1.0f);
    for_seconds(0.35);
    EXPECT_EQ(line->modulate.a, 0.0f) << "gone 0.6 s after its time";
}

// The HUD remembers the last text and colour it handed on and compares both, so a caller may
// repeat the same action in each frame at no cost. The other side of this rule is that a button
// changed from elsewhere stays changed until the action differs.
TEST_F(HudTest, SetActionHandsOnlyChangesToTheTouchControls) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    TouchControls* touch = hud->touch();
    const glm::vec4 blue{0.2f, 0.6f, 1.0f, 1.0f}, green{0.2f, 0.8f, 0.4f, 1.0f};
    hud->set_action("변신|의자", green);
    EXPECT_EQ(touch->action_text, "변신|의자");
    EXPECT_EQ(touch->action_color, green);

    // Something else wrote the button: a repeat of the same call must not touch it again.
    touch->action_text = "다른 것";
    hud->set_action("변신|의자", green);
    EXPECT_EQ(touch->action_text, "다른 것");

    hud->set_action("변신|의자", blue);
    EXPECT_EQ(touch->action_text, "변신|의자") << "a new colour alone is handed on";
    hud->set_action("", blue);
    EXPECT_EQ(touch->action_text, "");
}

// A round of three: 철수 hid to the end, 영희 was caught by the seeker 민수 42 s into the seeking.
RoundResult three_of_a_round(int winner) {
    // A fate holds the name, whether the player hid, whether it was caught, by whom, after how
    // many seconds of seeking, and the points. The seeker's id lies between the two hiders', so
    // the order of the rows shows whether hiders are put first or the ids are simply followed.
    RoundResult r{5, winner, {}};
    r.fates[2] = {"철수", true, false, "", 0, 3};
    r.fates[3] = {"민수", false, false, "", 0, 1};
    r.fates[4] = {"영희", true, true, "민수", 42, 0};
    return r;
}

// The texts of the reveal's rows, row by row.
std::vector<std::string> result_cells(const Hud& hud) {
    // Rows that were replaced stay among the children until the tree frees them, so those waiting
    // for deletion are skipped. The list is flat with three cells to a fate: name, what happened,
    // points. A cell that is not a label would be a null pointer here.
    std::vector<std::string> out;
    for (const auto& cell : hud.widgets().result_rows->children())
        if (!cell->is_queued_for_deletion()) out.push_back(dynamic_cast<tob::Label*>(cell.get())->text);
    return out;
}

TEST_F(HudTest, ResultPanelRevealsEachFateBelowTheMessagesAndGoesInTheFirstFrameOfHiding) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, RESULT, 8.0);
    // The last argument tells whether the local player won, and sets both the second line and the
    // colour: gold for a win, white for a loss. With no value, the second line is left out.
    hud->show_result(three_of_a_round(HIDER), "집", true);
    hud->show_message("민수에게 잡혔어요!");
    frame();
    EXPECT_TRUE(hud->widgets().result->visible);
    EXPECT_EQ(hud->widgets().result_text->text, "[집] 숨는 사람 승리! 끝까지 들키지 않았어요\n이겼어요!");
    EXPECT_TRUE(same(hud->widgets().result_text->get_color("font_color"), {1, 0.9f, 0.3f, 1}));
    const std::vector<std::string> want = {"철수", "끝까지 숨음", "+3점",   "영희", "민수에게 42초에 잡힘",
                                           "+0점", "민수",        "수색자", "+1점"};
    EXPECT_EQ(result_cells(*hud), want) << "hiders first";
    // Centred across, and wholly below the message band, which stays readable.
    const tob::Rect2 panel = hud->widgets().result->global_rect();
    EXPECT_NEAR(panel.pos.x + panel.size.x * 0.5f, 640.0f, 0.5f);
    const tob::Rect2 band = hud->widgets().message->global_rect();
    EXPECT_GE(panel.pos.y, band.pos.y + band.size.y);
    EXPECT_LE(panel.pos.y + panel.size.y, 720.0f);

    hud->show_result(three_of_a_round(SEEKER), "학교", false);
    EXPECT_EQ(hud->widgets().result_text->text, "[학교] 수색자 승리! 모두 찾았어요\n다음 판에 다시 도전!");
    EXPECT_TRUE(same(hud->widgets().result_text->get_color("font_color"), WHITE));
    // A player who joined during the result: no side of its own.
    hud->show_result(three_of_a_round(SEEKER), "학교", std::nullopt);
    EXPECT_EQ(hud->widgets().result_text->text, "[학교] 수색자 승리! 모두 찾았어요");
    frame();
    // Three fates of three cells make nine. The panel was filled three times, so rows added on
    // would give 27.
    EXPECT_EQ(result_cells(*hud).size(), 9u) << "the rows are built anew, not added on";

    // The new phase alone takes the panel away, without a round intro, so it cannot cover the view
    // when hiding begins.
    set_phase(*p.game, *p.net, HIDE, 30.0);
    frame();
    EXPECT_FALSE(hud->widgets().result->visible);
}

// With sixteen players and eight bots the reveal still fits across the screen, in two columns of
// twelve rows (the test font's lines are far taller than the game's).
TEST_F(HudTest, AFullGamesRevealFitsTheScreen) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, RESULT, 8.0);
    RoundResult r{2, HIDER, {}};
    // Long names, a long catcher's name and a three-digit second make the rows wide. Ids start at
    // 2 and run to 25.
    for (int i = 0; i < 24; ++i)
        r.fates[2 + i] = {"이름이긴사람" + std::to_string(i), i >= 2, i % 3 == 0, "수색하는사람", 120, 2};
    hud->show_result(r, "우주 정거장", true);
    frame();
    // Three cells to a fate and two fates side by side give six grid columns. The 24 fates fill 12
    // such rows, which is 72 cells.
    EXPECT_EQ(hud->widgets().result_rows->columns, 6);
    const tob::Rect2 panel = hud->widgets().result->global_rect();
    EXPECT_GE(panel.pos.x, 0.0f);
    EXPECT_LE(panel.pos.x + panel.size.x, 1280.0f);
    EXPECT_EQ(result_cells(*hud).size(), 72u);
}

TEST_F(HudTest, DizzinessShowsItsSecondsOnlyWhileSeeking) {
    testpeers::Peer& p = offline(SEEKER);
    Hud* hud = open_hud(p);
    set_phase(*p.game, *p.net, SEEK, 60.0);
    hud->set_dizzy(2.2);
    frame();
    // The seconds are rounded up, so 2.2 reads as 3 and the line does not promise an end too
    // early. Zero hides it.
    EXPECT_TRUE(hud->widgets().dizzy->visible);
    EXPECT_EQ(hud->widgets().dizzy->text, "어지러워요! 3초");
    const tob::Rect2 band = hud->widgets().message->global_rect();
    const tob::Rect2 at = hud->widgets().dizzy->global_rect();
    EXPECT_GE(at.pos.y, band.pos.y + band.size.y) << "under the messages";
    EXPECT_LE(at.pos.y + at.size.y, 720.0f);
    const glm::vec2 action = hud->touch()->action_center();
    // The line's right edge must stay left of the button's circle, whose centre is action_center()
    // and whose radius is ACT_R.
    EXPECT_LT(at.pos.x + at.size.x, action.x - TouchControls::ACT_R) << "clear of the action button";
    hud->set_dizzy(0.0);
    frame();
    EXPECT_FALSE(hud->widgets().dizzy->visible);
    // Still dizzy for 4.5 s, yet the round is over: the phase wins over the time left.
    hud->set_dizzy(4.5);
    set_phase(*p.game, *p.net, RESULT, 8.0);
    frame();
    EXPECT_FALSE(hud->widgets().dizzy->visible);
}

TEST_F(HudTest, RoundIntroHidesTheResultAndIntroducesTheRole) {
    testpeers::Peer& p = offline(SEEKER);
    Hud* hud = open_hud(p);
    hud->show_result(three_of_a_round(SEEKER), "학교", true);
    // No frame has run since the HUD was opened, so the message is set before the first layout.
    // The band must still get its full width then, and not shrink to the text.
    hud->round_intro(SEEKER, "학교");
    frame();
    EXPECT_EQ(hud->widgets().message->global_rect().pos, glm::vec2(260.0f, 170.0f));
    EXPECT_EQ(hud->widgets().message->size(), glm::vec2(760.0f, 120.0f))
        << "the band, even in the first frame";
    EXPECT_FALSE(hud->widgets().result->visible);
    EXPECT_EQ(hud->widgets().message->text,
              "[학교] 이번 판은 수색자!\n눈을 감고 기다렸다가 물건으로 변신한 친구들을 찾아요");
    // The intro follows the role it is given, not the one in the round's data, where this player
    // is still a seeker.
    hud->round_intro(HIDER, "집");
    EXPECT_EQ(hud->widgets().message->text, "[집] 이번 판은 숨는 사람!\n물건 가까이 가서 F를 눌러요");
    EXPECT_TRUE(same(hud->widgets().message->get_color("font_color"), {0.6f, 0.85f, 1.0f, 1.0f}));
}

// The hider's intro and the prompt under the player name what acts on the device in use: the F
// key, the pad's X, or on touch screens the button itself (which shows the action, so no prompt).
TEST_F(HudTest, TheIntroAndTheActionPromptNameTheControlOfTheDeviceInUse) {
    // The last two texts are the prompt without and with turning offered. Both are empty for
    // touch.
    struct Case {
        bool touch, pad;
        std::string intro, prompt, turning;
    };
    const Case cases[] = {
        {false, false, "F를", "[F] 의자로 변신", "[F] 의자로 변신   [R] 돌리기"},
        {false, true, "X를", "[X] 의자로 변신", "[X] 의자로 변신   [R3] 돌리기"},
        {true, false, "'변신' 버튼을", "", ""},
    };
    testpeers::Peer& p = offline(HIDER);
    for (const Case& c : cases) {
        Hud* hud = peers.tree.root()->add<Hud>(p.services(&sfx), std::make_unique<TouchControls>(c.touch));
        // The HUD asks this function for the device in use, so the answer can change during play.
        // It refers to an entry of `cases`, which outlives the HUD.
        hud->pad_active = [&c] { return c.pad; };
        hud->round_intro(HIDER, "집");
        EXPECT_EQ(hud->widgets().message->text,
                  "[집] 이번 판은 숨는 사람!\n물건 가까이 가서 " + c.intro + " 눌러요");
        // The bar splits the text into the button's two lines; the prompt under the player joins
        // them with a space.
        hud->set_action("의자로|변신", {0.15f, 0.55f, 0.95f, 1});
        frame();
        EXPECT_EQ(hud->widgets().action_prompt->text, c.prompt);
        hud->touch()->turn_shown = true;
        frame();
        EXPECT_EQ(hud->widgets().action_prompt->text, c.turning);
        // An empty action clears the whole prompt, though turning is still marked as shown.
        hud->set_action("", {0.5f, 0.5f, 0.5f, 1});
        frame();
        EXPECT_EQ(hud->widgets().action_prompt->text, "");
        // Deletion is put off until the tree steps, so a frame runs before the next case adds its
        // own HUD.
        hud->queue_free();
        frame();
    }
}

TEST_F(HudTest, ScoreboardSortsByScoreAndMarksRolesAndTheLocalPlayer) {
    testpeers::Peer& p = offline(HIDER);
    RoundStage::round(*p.game).participants[BOT_BASE] = {"봇 토리", 0, true, SEEKER, 1};
    RoundStage::round(*p.game).participants[BOT_BASE + 1] = {"봇 뭉치", 0, true, HIDER, 3};
    Hud* hud = open_hud(p);
    hud->refresh_board();
    // Frames of zero length keep the half-second rebuild from falling due, so the changes below
    // show because of the direct call to refresh_board().
    frame(0.0);
    // A catch: the hider 나 becomes a seeker and 봇 토리 scores.
    RoundStage::round(*p.game).participants[p.net->my_id()].role = SEEKER;
    RoundStage::round(*p.game).participants[BOT_BASE].score = 2;
    hud->refresh_board();
    frame(0.0);

    std::vector<tob::Control*> rows;
    for (const auto& n : hud->widgets().rows->children())
        if (!n->is_queued_for_deletion()) rows.push_back(dynamic_cast<tob::Control*>(n.get()));
    // The heading and three players. Rows replaced by the second refresh may still be in the tree
    // and were left out above.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(dynamic_cast<tob::Label*>(rows[0])->text, "점수판");
    struct Row {
        const char* name;
        const char* score;
        glm::vec4 square;
        glm::vec4 name_colour;
    };
    const glm::vec4 red{0.9f, 0.25f, 0.2f, 1}, blue{0.2f, 0.55f, 1.0f, 1}, mine{1, 0.9f, 0.3f, 1};
    // Sorted by score: 3, 2, 0. The local player's square turns red with its new role, while its
    // name keeps the colour that marks it as the player's own.
    const Row want[] = {
        {"봇 뭉치", "3점", blue, WHITE}, {"봇 토리", "2점", red, WHITE}, {"나", "0점", red, mine}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& cells = rows[i + 1]->children();
        ASSERT_EQ(cells.size(), 3u);
        auto* square = dynamic_cast<tob::ColorRect*>(cells[0].get());
        auto* name = dynamic_cast<tob::Label*>(cells[1].get());
        auto* score = dynamic_cast<tob::Label*>(cells[2].get());
        EXPECT_TRUE(same(square->color, want[i].square)) << i;
        EXPECT_EQ(square->size(), glm::vec2(14.0f));
        EXPECT_EQ(name->text, want[i].name);
        EXPECT_TRUE(same(name->get_color("font_color"), want[i].name_colour)) << i;
        EXPECT_EQ(score->text, want[i].score);
    }
}

// Two checks bracket the half second: after 0.4 s the board is still the old one, and after 0.6 s
// the new bot is on it. A player adds two texts, name and score, so three become five; the
// coloured square has none.
TEST_F(HudTest, ScoreboardIsRebuiltEveryHalfSecond) {
    testpeers::Peer& p = offline(HIDER);
    Hud* hud = open_hud(p);
    frame();
    auto names = [&] {
        std::vector<std::string> out;
        shown_texts(hud->widgets().rows, out);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"점수판", "나", "0점"})) << "built in the first frame";
    RoundStage::round(*p.game).participants[BOT_BASE] = {"봇 콩이", 0, true, HIDER, 0};
    for_seconds(0.4);
    EXPECT_EQ(names().size(), 3u);
    for_seconds(0.2);
    EXPECT_EQ(names().size(), 5u);
}

TEST_F(HudTest, ClientPauseMenuHoldsOnlyResumeAndLeave) {
    peers.host("지우");
    testpeers::Peer& c = peers.join("민수");
    // Being online is not enough: the menu names the host, whose name may arrive later than the
    // connection.
    ASSERT_TRUE(run_until([&] { return c.net->online && !c.net->host_name.empty(); }));
    Hud* hud = open_hud(c);
    frame();
    hud->toggle_pause();
    frame();
    std::vector<std::string> texts;
    shown_texts(hud->widgets().pause, texts);
    // The full list is compared, so a host's control showing up on a client fails the test. There
    // is no settings button either, since open_hud() gives no options store.
    EXPECT_EQ(texts, (std::vector<std::string>{"메뉴", "지우 님의 방에 참가 중", "계속하기", "나가기"}));
}

// A device's network interfaces, with no sockets behind them.
class Interfaces : public tob::DatagramNetwork {
  public:
    explicit Interfaces(std::vector<tob::InterfaceAddress> list) : _list(std::move(list)) {}
    std::unique_ptr<tob::DatagramSocket> open(uint16_t) override { return nullptr; }
    std::vector<tob::InterfaceAddress> interfaces() const override { return _list; }

  private:
    std::vector<tob::InterfaceAddress> _list;
};

// A host with four bots whose pause menu is open before the test body starts. One call of
// toggle_pause() in a test therefore closes the menu, and two open it afresh.
struct HostHud : HudTest {
    testpeers::Peer* host = nullptr;
    Hud* hud = nullptr;
    void SetUp() override {
        host = &peers.host("지우", 4);
        hud = open_hud(*host);
        frame();
        hud->toggle_pause();
        frame();
    }
};

// Uses the plain fixture because it needs a host with no bots and a closed menu.
TEST_F(HudTest, AHostAloneIsToldItWaitsForPlayersAndHowToAddBots) {
    testpeers::Peer& host = peers.host("지우", 0);
    Hud* hud = open_hud(host);
    frame();
    EXPECT_TRUE(hud->widgets().waiting->visible);
    std::vector<std::string> texts;
    shown_texts(hud->widgets().waiting, texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("기다리고 있어요"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("'봇 +'"), std::string::npos) << texts[0];
    host.game->set_bot_count(1);
    frame();
    EXPECT_FALSE(hud->widgets().waiting->visible) << "a bot to play with";
}

TEST_F(HostHud, InfoLineNamesTheAddressesOrAsksForWifi) {
    EXPECT_TRUE(hud->widgets().host_box->visible);
    EXPECT_EQ(hud->widgets().pause_info->text,
              "내가 방장이에요! 다른 기기에서 '방 참가하기'를 누르세요.\n방 주소: 와이파이 연결 확인");
    // The loopback address is of no use to another device and must be left out. The other two keep
    // the order in which the network lists them.
    Interfaces lan({{"lo", "127.0.0.1", "255.0.0.0", ""},
                    {"wlan0", "192.168.0.5", "255.255.255.0", "192.168.0.255"},
                    {"eth0", "10.1.2.3", "255.0.0.0", "10.255.255.255"}});
    host->discovery->datagrams = &lan;
    // Closes and reopens the menu, after which the line has to show the new addresses without a
    // frame in between.
    hud->toggle_pause();
    hud->toggle_pause();
    EXPECT_EQ(hud->widgets().pause_info->text,
              "내가 방장이에요! 다른 기기에서 '방 참가하기'를 누르세요.\n방 주소: 192.168.0.5, 10.1.2.3");
    // `lan` ends with this test while the host lives on in the fixture, so the pointer is taken
    // back before it would dangle.
    host->discovery->datagrams = nullptr;
}

TEST_F(HostHud, OnlyTheChosenMapButtonIsHighlighted) {
    const auto& buttons = hud->map_buttons();
    // The random choice comes first, so button k stands for map k - 1, and the first button for
    // the choice -1.
    ASSERT_EQ(buttons.size(), size_t(maps::count()) + 1);
    EXPECT_EQ(buttons[0]->text, "랜덤");
    for (int i = 0; i < maps::count(); ++i) EXPECT_EQ(buttons[size_t(i) + 1]->text, maps::name_of(i));

    const glm::vec4 green{0.0f, 0.62f, 0.38f, 1}, grey{0.25f, 0.27f, 0.32f, 1};
    // Returns the places of the buttons that have both the green fill and the white border. The
    // others must be wholly grey, so a button with half a mark fails here instead of going
    // unnoticed.
    auto highlighted = [&] {
        std::vector<size_t> out;
        for (size_t k = 0; k < buttons.size(); ++k) {
            const tob::StyleBox* s = buttons[k]->get_style("normal");
            if (same(s->bg, green) && same(s->border_color, WHITE))
                out.push_back(k);
            else
                EXPECT_TRUE(same(s->bg, grey) && same(s->border_color, ui::darkened(grey, 0.35f))) << k;
        }
        return out;
    };
    ASSERT_EQ(host->game->map_choice(), -1);
    EXPECT_EQ(highlighted(), std::vector<size_t>{0});

    // Looked up by its text, so the test holds wherever this map stands in the list.
    auto beach = std::find_if(buttons.begin(), buttons.end(), [](auto* b) { return b->text == "해변"; });
    ASSERT_NE(beach, buttons.end());
    EXPECT_TRUE(click(*beach));
    const size_t k = size_t(beach - buttons.begin());
    EXPECT_EQ(host->game->map_choice(), int(k) - 1);
    EXPECT_EQ(highlighted(), std::vector<size_t>{k});
    // Hovered or pressed, the chosen map keeps its mark; the others look as the kit made them.
    for (const char* look : {"hover", "pressed"})
        EXPECT_TRUE(same((*beach)->get_style(look)->border_color, WHITE)) << look;
    EXPECT_TRUE(same((*beach)->get_style("hover")->bg, ui::lightened(green, 0.12f)));
    EXPECT_TRUE(same(buttons[0]->get_style("hover")->bg, ui::lightened(grey, 0.12f)));
    EXPECT_TRUE(hud->paused()) << "picking a map keeps the menu open";
}

// The host picks how hard the bots hunt; the pick shows, holds for the game and is kept for the next.
TEST_F(HostHud, TheBotLevelButtonsPickAndKeepTheLevel) {
    const auto& buttons = hud->level_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text, "쉬움");
    EXPECT_EQ(buttons[1]->text, "보통");
    EXPECT_EQ(buttons[2]->text, "어려움");
    const glm::vec4 green{0.0f, 0.62f, 0.38f, 1};
    auto picked = [&] {
        std::vector<size_t> out;
        for (size_t k = 0; k < buttons.size(); ++k)
            if (same(buttons[k]->get_style("normal")->bg, green)) out.push_back(k);
        return out;
    };
    // The buttons stand in the order of the levels, so a level's value is also its button's place.
    EXPECT_EQ(picked(), std::vector<size_t>{size_t(FIRST_BOT_LEVEL)});
    EXPECT_TRUE(click(buttons[2]));
    // The pick goes into the host's profile at once; nothing needs to be confirmed or closed.
    EXPECT_EQ(host->profile->bot_level, BotLevel::HARD);
    EXPECT_EQ(picked(), std::vector<size_t>{2});
    EXPECT_TRUE(hud->paused());
    EXPECT_TRUE(click(buttons[0]));
    EXPECT_EQ(host->profile->bot_level, BotLevel::EASY);
    EXPECT_EQ(picked(), std::vector<size_t>{0});
}

TEST_F(HostHud, BotButtonsStayWithinZeroToEight) {
    struct Case {
        int start;
        tob::Button* press;
        int want;
    };
    for (Case c : {Case{8, hud->widgets().bot_plus, 8},
                   {0, hud->widgets().bot_minus, 0},
                   {4, hud->widgets().bot_plus, 5},
                   {4, hud->widgets().bot_minus, 3}}) {
        // The count is set behind the menu's back, and no tree step follows. The label must
        // therefore be written from the game's own count on a press, even at 0 or 8, where the
        // press changes nothing.
        host->game->set_bot_count(c.start);
        click(c.press);
        EXPECT_EQ(host->game->bot_count(), c.want);
        EXPECT_EQ(hud->widgets().bot_text->text, "봇 " + std::to_string(c.want) + "명");
        EXPECT_TRUE(hud->paused());
    }
}

TEST_F(HostHud, NewRoundClosesTheMenuAndStartsARound) {
    const int round = host->game->round().round_id;
    click(hud->widgets().new_round);
    EXPECT_FALSE(hud->paused());
    EXPECT_TRUE(hud->touch()->enabled);
    // Exactly one round further: a press that also counted on release would start two.
    EXPECT_EQ(host->game->round().round_id, round + 1);
    EXPECT_EQ(host->game->round().phase, HIDE);
}

TEST_F(HostHud, PauseMenuFitsItsColumnAndStaysCentred) {
    // The panel has no entry among the widgets and is reached as the grandparent of the info line.
    // Wrapping that line in another container would make this find a different control.
    const tob::Control* panel =
        dynamic_cast<const tob::Control*>(hud->widgets().pause_info->parent()->parent());
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->size().x, 540.0f);
    glm::vec2 mid = panel->global_position() + panel->size() * 0.5f;
    EXPECT_NEAR(mid.x, 640.0f, 0.5f);
    // Below the timer box, which stays readable, and within the screen.
    const tob::Rect2 top = hud->widgets().top->global_rect();
    EXPECT_GT(panel->global_position().y, top.pos.y + top.size.y);
    EXPECT_LE(panel->global_position().y + panel->size().y, 720.0f);
    // The columns share the grid equally, however long a map's name is.
    const float width = hud->map_buttons()[0]->size().x;
    EXPECT_GE(width, 104.0f);
    for (tob::Button* b : hud->map_buttons()) {
        EXPECT_FLOAT_EQ(b->size().x, width) << b->text;
        EXPECT_GE(b->size().y, 52.0f);
    }
}

TEST_F(HudTest, OnTheWorldItNamesMapAndRoomAndLeavesFromThePauseMenu) {
    testpeers::Peer& h = peers.host("지우", 2);
    Hud* hud = nullptr;
    // The world calls this function to make its HUD and then owns it; `hud` only keeps a plain
    // pointer to look at it. It has been called by the time add() returns, as the check below
    // requires.
    World* world = peers.tree.root()->add<World>(h.services(), [&] {
        auto made = std::make_unique<Hud>(h.services(&sfx), std::make_unique<TouchControls>(false));
        hud = made.get();
        return HudMade::of(std::move(made));
    });
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(world->hud(), hud);
    EXPECT_TRUE(bool(world->me()->joy_vec)) << "the player polls the HUD's touch controls";
    frame();
    const House& house = *world->house();
    EXPECT_EQ(hud->widgets().phase->text, std::string("준비 · ") + house.def->name + " " +
                                              house.room_name(world->me()->global_position()));
    // A point far outside the house belongs to no room, so the line names the yard instead.
    world->me()->teleport({9999.0f, 0.0f, 9999.0f});
    frame();
    EXPECT_EQ(hud->widgets().phase->text, std::string("준비 · ") + house.def->name + " 마당");

    hud->toggle_pause();
    click(hud->widgets().leave);
    // With a world around the HUD the request to leave is really carried out: the session goes
    // offline and the round is emptied.
    EXPECT_FALSE(h.net->online);
    EXPECT_TRUE(h.game->round().participants.empty());
}

// On a desktop started with the touch controls the left button plays a finger: a press on the
// joystick is the joystick's, not a click of the action as well.
TEST_F(HudTest, APressTheTouchControlsTakeIsNoAction) {
    // Both runs get their own peers, interface root and app, so nothing from the first, such as a
    // message still on screen, can decide the second.
    for (const bool touchui : {false, true}) {
        testpeers::Peers run;
        tob::UiRoot root{run.tree};
        root.set_window_size({1280, 720});
        testpeers::Peer& h = run.host("지우", 0);
        tob::App app(run.tree, touchui ? std::vector<std::string>{"--touchui"} : std::vector<std::string>{});
        Main::Screens screens;
        screens.world = [&](Main&) {
            Services services = h.services(&sfx);
            services.app = &app;
            services.ui = &root;
            // The choice is given twice, as an argument to the app and as this flag, and the two
            // have to agree.
            services.touch_forced = touchui;
            // The services are captured by value because the world may call this after the
            // enclosing function has returned. The pointers inside still refer to `app` and
            // `root`, which last for the whole run.
            return std::make_unique<World>(h.services(), [services] { return Hud::make(services); });
        };
        auto* shell = run.tree.root()->add<Main>(app, *h.net, std::move(screens));
        shell->go_world();
        auto* world = dynamic_cast<World*>(shell->current());
        ASSERT_NE(world, nullptr);
        auto* hud = dynamic_cast<Hud*>(world->hud());
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(hud->touch()->mouse_as_finger(), touchui);
        // Out here there is nothing to turn into, so an action answers with a message asking to go
        // near an object. That text is the trace the test looks for.
        world->me()->teleport({9999.0f, 0.0f, 9999.0f});
        run.step(FRAME);
        // Lays the controls out before the joystick's place is read for the press.
        root.update();
        tob::InputEvent press;
        press.type = tob::InputEvent::Type::MouseDown;
        press.button = tob::PointerButton::Left;
        press.pos = hud->touch()->joy_home() * root.scale();
        // Sent through the app instead of straight to the interface root, so the press takes the
        // same path as a real one and the touch controls and the player can both react to it.
        app.event.emit(press);
        run.step(FRAME);
        const bool acted = hud->widgets().message->text == "물건 가까이 가서 눌러요!";
        // Without the touch controls the click is the action and the message appears. With them
        // the joystick takes the press and the message must stay away.
        EXPECT_EQ(acted, !touchui) << (touchui ? "with" : "without") << " --touchui";
    }
}

}  // namespace
