// Lays out every screen in a phone held upright and in a desktop window, and checks that every
// text can be read, that what the HUD shows side by side never overlaps, and that the touch
// controls keep clear of each other in the thumbs' reach. With a GL context each screen is also
// drawn; with TOB_UI_SHOTS set to a directory the pictures are written there as PNG.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/headless_gl.h"
#include "engine/render/renderer.h"
#include "engine/render/view_cover.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui_root.h"
#include "frame_shot.h"
#include "game/profile/options.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/hud.h"
#include "game/ui/menu.h"
#include "game/ui/settings_dialog.h"
#include "game/world/world.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Measured in window pixels, after the canvas scale has been applied, not in font size units.
constexpr float MIN_TEXT_PX = 14.0f;
// Of the canvas's height, how far down every touch button starts.
constexpr float THUMB_REACH = 0.45f;

// Boxes that only touch do not overlap: one ending at x = 10 and another starting there are apart,
// because the comparisons are strict.
bool overlap(tob::Rect2 a, tob::Rect2 b) {
    return a.pos.x < b.pos.x + b.size.x && b.pos.x < a.pos.x + a.size.x && a.pos.y < b.pos.y + b.size.y &&
           b.pos.y < a.pos.y + a.size.y;
}

// Half a unit of slack keeps rounding in the layout from counting as leaving the canvas.
bool inside(tob::Rect2 r, glm::vec2 canvas) {
    const float slack = 0.5f;
    return r.pos.x >= -slack && r.pos.y >= -slack && r.pos.x + r.size.x <= canvas.x + slack &&
           r.pos.y + r.size.y <= canvas.y + slack;
}

// Names a control for failure messages, trying its own name first, then its text. hud_shown() sets
// names for that reason.
std::string describe(const tob::Control* c) {
    if (!c->name.empty()) return c->name;
    if (auto* l = dynamic_cast<const tob::Label*>(c)) return "label \"" + l->text + "\"";
    if (auto* b = dynamic_cast<const tob::Button*>(c)) return "button \"" + b->text + "\"";
    return "control";
}

// Every shown text under `c`, with its font size.
void texts(tob::Control* c, std::vector<std::pair<tob::Control*, int>>& out) {
    // A hidden control ends the walk here, so nothing beneath it is collected.
    if (!c->is_visible_in_tree()) return;
    if (auto* l = dynamic_cast<tob::Label*>(c); l && !l->text.empty())
        out.emplace_back(c, l->get_font_size());
    if (auto* b = dynamic_cast<tob::Button*>(c); b && !b->text.empty())
        out.emplace_back(c, b->get_font_size());
    // A text field is listed even when empty, unlike labels and buttons, whose empty texts are
    // passed over.
    if (dynamic_cast<tob::LineEdit*>(c)) out.emplace_back(c, c->get_font_size());
    // Goes down through child controls only; a control below some other kind of node is not
    // reached.
    for (const auto& n : c->children())
        if (auto* k = dynamic_cast<tob::Control*>(n.get())) texts(k, out);
}

// The first control of type T under `n`, depth first.
template <typename T>
T* first(tob::Node* n) {
    // Each child is tested before its own subtree, and that subtree before the next sibling. The
    // starting node itself is not tested, and null comes back when nothing matches.
    for (const auto& k : n->children()) {
        if (auto* t = dynamic_cast<T*>(k.get())) return t;
        if (T* t = first<T>(k.get())) return t;
    }
    return nullptr;
}

// A touch button as a circle in canvas units. `shown` tells whether it is on screen now: all
// circles are checked against each other, but only shown ones against the HUD.
struct Circle {
    const char* what;
    glm::vec2 centre;
    float r;
    bool shown;
};

// Runs one peer as host in a shared tree and lays the menu or the world out at the window size
// under test. Tests bring up a screen, call settle() and then the expect functions, which read the
// rectangles that settle() left behind.
class UprightLayout : public ::testing::TestWithParam<glm::ivec2> {
  protected:
    void SetUp() override {
        size = GetParam();
        std::string why;
        gl = tob::HeadlessGl::create(size, &why);
        // Without a GL context the renderer stays null and settle() skips the drawing, while all
        // layout checks still run.
        if (gl) renderer = tob::Renderer::create(&why);
        ui.set_window_size(size);
        host = &peers.host("지우", 3);
        // Long phase times keep the waiting and hiding phases from running out by themselves while
        // the test steps its frames.
        RoundStage::times(*host->game).hide = 1000.0;
        RoundStage::times(*host->game).wait = 1000.0;
    }
    void TearDown() override {
        // A test creates either the world or the menu, so the other pointer is null. The step
        // after the loop carries out the queued removal while the renderer and GL context are
        // still alive.
        for (tob::Node* n : {static_cast<tob::Node*>(world), static_cast<tob::Node*>(menu)})
            if (n) n->queue_free();
        peers.tree.step(0.0);
        renderer.reset();
        gl.reset();
    }
    glm::vec2 canvas() const { return ui.canvas_size(); }
    std::string shape() const { return std::to_string(size.x) + "x" + std::to_string(size.y); }

    // Steps the tree before updating the layout, so that each layout sees what the step changed.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            peers.tree.step(FRAME);
            ui.update();
        }
    }
    // Lays the screen out until wrapped texts have settled, then draws it where GL is at hand.
    void settle(const std::string& name, tob::Node* scene) {
        frames(3);
        if (renderer) draw_frame(*renderer, ui, scene, size, name);
    }

    // Scales each font size to window pixels: size 24 at a scale of 0.6 gives 14.4 and passes, at
    // 0.5 it gives 12 and fails. An empty list is a failure as well, since otherwise a screen that
    // never opened would pass.
    void expect_readable(tob::Control* root, const std::string& where) {
        std::vector<std::pair<tob::Control*, int>> found;
        texts(root, found);
        EXPECT_FALSE(found.empty()) << where;
        for (auto [c, px] : found)
            EXPECT_GE(float(px) * ui.scale(), MIN_TEXT_PX)
                << where << ": " << describe(c) << " at " << shape();
    }
    // Checks that each control fits the canvas and that no two overlap, looking at every pair
    // once. Given a single control, it only checks the fit.
    void expect_apart(const std::vector<tob::Control*>& shown, const std::string& where) {
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(inside(shown[i]->global_rect(), canvas()))
                << where << ": " << describe(shown[i]) << " at " << shape();
            for (size_t k = i + 1; k < shown.size(); ++k)
                EXPECT_FALSE(overlap(shown[i]->global_rect(), shown[k]->global_rect()))
                    << where << ": " << describe(shown[i]) << " and " << describe(shown[k]) << " at "
                    << shape();
        }
    }
    // The HUD's boxes and texts that show something now, beside each other over the round.
    std::vector<tob::Control*> hud_shown() const {
        const Hud::Widgets& w = hud->widgets();
        std::vector<tob::Control*> out;
        const std::pair<tob::Control*, const char*> named[] = {
            {w.top, "timer box"},       {w.menu, "menu button"},     {w.chip, "role chip"},
            {w.key_hint, "key hint"},   {w.board, "board"},          {w.message, "message"},
            {w.result, "result"},       {w.action_prompt, "prompt"}, {w.dizzy, "dizzy line"},
            {w.waiting, "waiting note"}};
        for (auto [c, name] : named) {
            // The name is written onto the control itself, so that describe() can report it in a
            // failure.
            c->name = name;
            auto* l = dynamic_cast<tob::Label*>(c);
            // A label without text, or faded to zero alpha, can still be visible in the tree. Its
            // rectangle shows nothing, so it must not count as overlapping.
            const bool blank = l && (l->text.empty() || l->modulate.a == 0.0f);
            if (c->is_visible_in_tree() && !blank) out.push_back(c);
        }
        return out;
    }
    // Every button the controls may show, whether or not it shows now: they can all show at once.
    std::vector<Circle> touch_circles() const {
        const TouchControls* t = hud->touch();
        // The centres are relative to the touch controls, so their global position is added before
        // comparing with HUD rectangles.
        glm::vec2 o = t->global_position();
        return {{"stick", o + t->joy_home(), TouchControls::JOY_R, true},
                {"jump", o + t->jump_center(), TouchControls::JUMP_R, true},
                {"action", o + t->action_center(), TouchControls::ACT_R, true},
                {"whistle", o + t->taunt_center(), TouchControls::TAUNT_R, !t->taunt_text.empty()},
                {"turn", o + t->turn_center(), TouchControls::TURN_R, t->turn_shown}};
    }
    void expect_thumb_reach(const std::string& where) {
        const std::vector<Circle> circles = touch_circles();
        for (size_t i = 0; i < circles.size(); ++i) {
            const Circle& a = circles[i];
            // The square around the circle: centre (100, 700) with radius 50 gives a box from (50,
            // 650), 100 wide and high.
            const tob::Rect2 box{a.centre - a.r, glm::vec2(2.0f * a.r)};
            EXPECT_TRUE(inside(box, canvas())) << where << ": " << a.what << " at " << shape();
            // Low on the screen, where the thumbs of the hands holding it rest.
            EXPECT_GT(a.centre.y - a.r, THUMB_REACH * canvas().y)
                << where << ": " << a.what << " at " << shape();
            // Two circles are apart when their centres are further from each other than both radii
            // together. Comparing squares would reject diagonal neighbours whose corners cross
            // while the circles do not.
            for (size_t k = i + 1; k < circles.size(); ++k)
                EXPECT_GT(glm::distance(a.centre, circles[k].centre), a.r + circles[k].r)
                    << where << ": " << a.what << " and " << circles[k].what << " at " << shape();
            if (!a.shown) continue;
            // Against the HUD the square is used, which is slightly stricter than the circle at
            // its corners.
            for (tob::Control* c : hud_shown())
                EXPECT_FALSE(overlap(box, c->global_rect()))
                    << where << ": " << a.what << " and " << describe(c) << " at " << shape();
        }
    }

    void open_world(bool touch_shown) {
        Services services = host->services(&sfx);
        services.options = &options;
        // The world is given a function that builds its HUD. The raw pointer is taken before
        // ownership moves on, so `hud` may be used only as long as the HUD lives. `services` is
        // captured by copy, because the function must not depend on this call's local variables.
        world = peers.tree.root()->add<World>(host->services(), [this, services, touch_shown] {
            auto h = std::make_unique<Hud>(services, std::make_unique<TouchControls>(touch_shown));
            hud = h.get();
            return HudMade::of(std::move(h));
        });
        // With no fade time, a few frames are enough to have the cover out of the way.
        world->cover()->fade_seconds = 0.0;
        frames(3);
    }
    // Puts the host's game straight into a phase, with a role and the time left counted from the
    // server's clock. The frames after it let the HUD take up the new state.
    void stage(int ph, int role, double left) {
        RoundStage::phase(*host->game, host->net->my_id(), host->net->server_time(), ph, role, left);
        frames(3);
    }
    // The round's every screen, each laid out, drawn and checked.
    void play_round(bool touch_shown) {
        const std::string tag = touch_shown ? "touch" : "keys";
        open_world(touch_shown);
        // Lays the screen out first, because the checks after it read rectangles. The thumb reach
        // is checked only when the touch controls are shown.
        auto check = [&](const std::string& name) {
            settle("upright_" + tag + "_" + name, world);
            expect_readable(hud->layer()->root(), name);
            expect_apart(hud_shown(), name);
            if (touch_shown) expect_thumb_reach(name);
        };
        // No phase has been staged yet, so this is the state in which the host starts.
        check("wait");
        stage(HIDE, HIDER, 24.0);
        hud->show_message("숨을 곳을 찾아 물건으로 변신하세요! 수색자가 곧 찾으러 와요",
                          {0.6f, 0.85f, 1.0f, 1.0f});
        check("hide_hider");
        stage(SEEK, HIDER, 95.0);
        hud->set_action("변신|의자", {0.2f, 0.8f, 0.4f, 1.0f});
        check("seek_hider");
        stage(SEEK, SEEKER, 80.0);
        hud->set_dizzy(3.0);
        check("seek_seeker");
        stage(RESULT, HIDER, 8.0);
        // The fates are keyed by player id: the host and two bots, so the result is laid out with
        // several players in it.
        RoundResult reveal{1, HIDER, {}};
        reveal.fates[host->net->my_id()] = {"지우", true, false, "", 0, 2};
        reveal.fates[BOT_BASE] = {"봇 토리", true, true, "봇 뭉치", 42, 0};
        reveal.fates[BOT_BASE + 1] = {"봇 뭉치", false, false, "", 0, 1};
        hud->show_result(reveal, "집", true);
        check("result");
        hud->toggle_pause();
        settle("upright_" + tag + "_pause", world);
        // The pause screen opens on top of the result, so only its own texts and panel are checked
        // here, not its distance from the HUD beneath.
        expect_readable(hud->widgets().pause, "pause");
        expect_apart({first<tob::PanelContainer>(hud->widgets().pause)}, "pause");
    }

    glm::ivec2 size;
    std::unique_ptr<tob::HeadlessGl> gl;
    std::unique_ptr<tob::Renderer> renderer;
    // Must come before `ui`, which is built on its tree, just as `dir` must come before `options`.
    // The plain pointers further down own nothing.
    testpeers::Peers peers;
    tob::UiRoot ui{peers.tree};
    Sfx sfx;
    testpeers::TempDir dir;
    OptionsStore options{dir.path};
    testpeers::Peer* host = nullptr;
    World* world = nullptr;
    Menu* menu = nullptr;
    Hud* hud = nullptr;
};

TEST_P(UprightLayout, TheRoundWithKeysReadsAndKeepsItsBoxesApart) {
    play_round(false);
}

TEST_P(UprightLayout, TheRoundWithTouchControlsKeepsThemInReachAndApart) {
    play_round(true);
}

TEST_P(UprightLayout, TheMenuAndItsDialogsReadAndFitTheWindow) {
    Services services = host->services(&sfx);
    services.options = &options;
    menu = peers.tree.root()->add<Menu>(services);
    settle("upright_menu", menu);
    tob::Control* root = menu->layer()->root();
    expect_readable(root, "menu");
    // The panel's content keeps off the character and its name.
    tob::Control* column = menu->name_edit->parent_control()->parent_control();
    std::vector<tob::Control*> rows{menu->char_name_label};
    for (const auto& n : column->children())
        if (auto* c = dynamic_cast<tob::Control*>(n.get()); c && c->is_visible_in_tree()) rows.push_back(c);
    // The first entry is the character's name and the rest are the visible rows of the column, so
    // this also keeps the panel off the name.
    expect_apart(rows, "menu");
    // The character's name stands on its picture; the panel keeps off both.
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_FALSE(overlap(rows[k]->global_rect(), menu->preview_rect()->global_rect()))
            << describe(rows[k]) << " over the character at " << shape();

    // One dialog to try: how it is opened, and the layer whose texts and panel are then checked.
    struct Dialog {
        const char* name;
        std::function<void()> open;
        tob::Control* layer;
    };
    // The layer pointers are read as this list is built, so the menu has to exist by now. The bot
    // dialog is shown by switching its layer on, without going through the host button.
    const Dialog dialogs[] = {
        {"join", [this] { menu->open_join(); }, menu->join_layer},
        {"bots", [this] { menu->diff_layer->visible = true; }, menu->diff_layer},
        {"settings", [this] { menu->settings->open(); }, menu->settings},
    };
    for (const Dialog& d : dialogs) {
        d.open();
        settle(std::string("upright_menu_") + d.name, menu);
        expect_readable(d.layer, d.name);
        tob::Control* panel = first<tob::PanelContainer>(d.layer);
        expect_apart({panel}, d.name);
        // Leaves the dialog before the next one opens, so that each is laid out and drawn by
        // itself.
        menu->on_back();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, UprightLayout,
                         ::testing::Values(glm::ivec2(390, 844), glm::ivec2(1280, 720)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
