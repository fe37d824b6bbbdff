/*
 * Drives the game's menu without a window or a real network. The fixture puts a Net, a Game and
 * the Main screen switcher into one tree, over an in-memory network and a fake clock, and hands
 * Main factories that build a real Menu and a stub world. Tests call the menu's handlers or emit
 * its signals, or send input events through a UiRoot, then read labels, the profile, the settings
 * folder and the Net. Time moves only when a test steps the tree or advances the clock. What has
 * to outlast the menu is checked by loading it again from the temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <regex>

#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/platform/app.h"
#include "engine/platform/keys.h"
#include "engine/ui/ui_root.h"
#include "game/catalog/chars.h"
#include "game/pawns/avatar.h"
#include "game/profile/options.h"
#include "game/profile/profile.h"
#include "game/profile/settings.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/shell/main.h"
#include "game/sound/sfx.h"
#include "game/ui/menu.h"
#include "game/ui/menu_preview.h"
#include "game/ui/settings_dialog.h"
#include "game/ui/ui.h"
#include "peers.h"

using namespace game;

namespace {

// Stands in for network discovery: starting and stopping only flip a flag, so a test can see
// whether the menu is searching. To report hosts, a test fills `hosts` first and then emits
// `hosts_updated`, because the signal carries no list and the menu has to ask for it.
class FakeFinder : public HostFinder {
  public:
    void start_discovery() override { running = true; }
    void stop_discovery() override { running = false; }
    std::vector<FoundHost> found_hosts() const override { return hosts; }
    bool running = false;
    std::vector<FoundHost> hosts;
};

// An empty screen shown in place of the world; the fixture counts how often one is built, so no
// test has to load a level.
class WorldProbe : public Screen {
  public:
    void on_back() override {}
};

// Members are initialised in the order they stand here, and later ones use earlier ones: the clock
// feeds the network, the folder feeds the profile and the options, and the tree must exist before
// Net and Game are added to it. Keep that order when adding members.
struct MenuTest : ::testing::Test {
    tob::FakeClock clock;
    tob::MemoryNetwork network{clock};
    testpeers::TempDir dir;
    tob::Tree tree;
    Profile profile{dir.path};
    Net* net = tree.root()->add<Net>(network, clock, profile);
    Game* game = tree.root()->add<Game>(*net);
    Sfx sfx;
    tob::App app{tree, {}};
    FakeFinder finder;
    OptionsStore options{dir.path};
    int worlds = 0;
    bool lan_games = true;
    std::string home_host;
    Main* main = nullptr;

    // The profile is filled in before Main is added, since the first menu already exists when a
    // test body starts and shows this name and character.
    MenuTest() {
        profile.name = "민수";
        profile.character = 2;
        Main::Screens screens;
        screens.menu = [this](Main&) {
            auto m = std::make_unique<Menu>(Services{.net = *net,
                                                     .game = *game,
                                                     .profile = profile,
                                                     .sfx = &sfx,
                                                     .finder = &finder,
                                                     .options = &options});
            // Both values are read each time a menu is built. A test that changes them must call
            // `go_menu` to see the effect; the menu already on screen keeps its old values.
            m->lan_games = lan_games;
            m->home_host = home_host;
            return m;
        };
        screens.world = [this](Main&) {
            ++worlds;
            return std::make_unique<WorldProbe>();
        };
        main = tree.root()->add<Main>(app, *net, std::move(screens));
    }
    // Gives null when another screen, such as the world, is current. It asks Main afresh on each
    // call, so a test that has changed screens does not hold on to a menu that was replaced.
    Menu* menu() const { return dynamic_cast<Menu*>(main->current()); }
    std::string status() const { return menu()->status_label->text; }
    // The texts in the host list in child order, whether a row is a host's button or the plain
    // hint shown when there is none.
    std::vector<std::string> host_texts() const {
        std::vector<std::string> out;
        for (const auto& n : menu()->hosts_box->children()) {
            // Rows replaced by an update stay among the children until they are really freed, so
            // without this check old and new rows would be listed together.
            if (n->is_queued_for_deletion()) continue;
            if (auto* b = dynamic_cast<tob::Button*>(n.get())) out.push_back(b->text);
            if (auto* l = dynamic_cast<tob::Label*>(n.get())) out.push_back(l->text);
        }
        return out;
    }
};

}  // namespace

TEST_F(MenuTest, StartsWithTheSavedChoiceAndBothDialogsClosed) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->name_edit->text(), "민수");
    EXPECT_EQ(menu()->char_btns.size(), size_t(chars::count()));
    EXPECT_EQ(menu()->char_name_label->text, chars::get_char(2).name);
    EXPECT_TRUE(menu()->preview->built());
    EXPECT_FALSE(menu()->join_layer->visible);
    EXPECT_FALSE(menu()->diff_layer->visible);
    EXPECT_EQ(menu()->msg_label->text, "");
    main->go_menu("방장과 연결이 끊어졌어요.");
    tree.step(1.0 / 60);
    EXPECT_EQ(menu()->msg_label->text, "방장과 연결이 끊어졌어요.");
}

// The texts of the buttons a player can see under `n`.
std::vector<std::string> shown_buttons(const tob::Node* n) {
    std::vector<std::string> out;
    for (const auto& child : n->children()) {
        if (!child->visible || child->is_queued_for_deletion()) continue;
        if (auto* b = dynamic_cast<const tob::Button*>(child.get())) out.push_back(b->text);
        for (std::string& t : shown_buttons(child.get())) out.push_back(std::move(t));
    }
    return out;
}

TEST_F(MenuTest, WithoutLanGamesNeitherHostingNorJoiningIsOffered) {
    const auto has = [](const std::vector<std::string>& texts, std::string_view t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    std::vector<std::string> shown = shown_buttons(menu()->layer()->root());
    EXPECT_TRUE(has(shown, "방 만들기"));
    EXPECT_TRUE(has(shown, "방 참가하기"));
    // The flag only matters while a menu is being built, hence the new menu that follows.
    lan_games = false;
    main->go_menu("");
    tree.step(1.0 / 60);
    shown = shown_buttons(menu()->layer()->root());
    EXPECT_FALSE(has(shown, "방 만들기"));
    EXPECT_FALSE(has(shown, "방 참가하기"));
    // Finding these two shows that the list was really gathered, so the missing room buttons above
    // are not just the result of an empty walk.
    EXPECT_TRUE(has(shown, "설정"));
    EXPECT_TRUE(has(shown, chars::get_char(0).name));
}

// With a home host set and LAN games off, the menu offers one join button for that address and
// hides the general join dialog's button. Pressing it also takes over the name typed so far.
TEST_F(MenuTest, APageJoinsOnlyTheHostThatServedIt) {
    const auto has = [](const std::vector<std::string>& texts, std::string_view t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_FALSE(has(shown_buttons(menu()->layer()->root()), "이 방에 참가하기"));
    lan_games = false;
    home_host = "192.168.0.5";
    main->go_menu("");
    tree.step(1.0 / 60);
    const std::vector<std::string> shown = shown_buttons(menu()->layer()->root());
    EXPECT_TRUE(has(shown, "이 방에 참가하기"));
    EXPECT_FALSE(has(shown, "방 참가하기"));
    menu()->name_edit->set_text("지우");
    menu()->join_home_btn->pressed.emit();
    EXPECT_TRUE(net->joining());
    EXPECT_EQ(profile.name, "지우");
    EXPECT_EQ(menu()->msg_label->text, "192.168.0.5 에 접속 중...");
}

// The pattern's first digit is 1 to 9, so the generated number lies between 100 and 999. Opening
// the bot dialog is enough to save: name and character are in the folder before any game is
// hosted.
TEST_F(MenuTest, BlankNameIsSavedAsPlayerWithThreeDigits) {
    menu()->name_edit->set_text("   ");
    menu()->on_host();
    EXPECT_TRUE(std::regex_match(profile.name, std::regex("플레이어[1-9][0-9][0-9]"))) << profile.name;
    PlayerSettings saved = load_settings(dir.path);
    EXPECT_EQ(saved.name, profile.name);
    EXPECT_EQ(saved.char_, 2);
    EXPECT_TRUE(menu()->diff_layer->visible);
}

// Opening the join dialog is what saves the name here. Each case therefore sets the field, opens
// the dialog, compares both the profile and the file, and closes it again for the next case.
TEST_F(MenuTest, SavedNamesLoseBarsBlanksAndExtraCharacters) {
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"a|b|c", "abc"},
        {"  지우  ", "지우"},
        {"|||", nullptr},  // nothing left: a generated name
        // The field takes only what a name may hold, so the bar leaves room for one more.
        {"가나다라마바사아자차카|타", "가나다라마바사아자차카타"},
        {"　별😀이​ ", "별이"},
    };
    for (const Case& c : cases) {
        menu()->name_edit->set_text(c.typed);
        menu()->open_join();
        if (c.saved)
            EXPECT_EQ(profile.name, c.saved);
        else
            EXPECT_TRUE(std::regex_match(profile.name, std::regex("플레이어[0-9]{3}")));
        EXPECT_EQ(load_settings(dir.path).name, profile.name);
        menu()->close_join();
    }
    // Fourteen syllables go in and the first twelve stay. The limit works in the field itself, so
    // nothing needs to be saved to see it. The bar case above fits for the same reason: eleven
    // syllables, a dropped bar, then a twelfth.
    menu()->name_edit->set_text("가나다라마바사아자차카타파하");
    EXPECT_EQ(menu()->name_edit->text(), "가나다라마바사아자차카타");
}

TEST_F(MenuTest, SelectWrapsAndMarksTheChosenButton) {
    const int n = chars::count();
    struct Case {
        // An index outside the range wraps in both directions. With n = 8, say, -1 gives 7, 8
        // gives 0 and 17 gives 1.
        int asked, chosen;
    } cases[] = {{-1, n - 1}, {n, 0}, {3, 3}, {2 * n + 1, 1}};
    for (const Case& c : cases) {
        menu()->select_character(c.asked);
        EXPECT_EQ(profile.character, c.chosen) << c.asked;
        EXPECT_EQ(menu()->char_name_label->text, chars::get_char(c.chosen).name);
        // Every button is checked after every pick, so a mark left behind on the previously chosen
        // one would fail too.
        for (int k = 0; k < n; ++k) {
            const tob::StyleBox* normal = menu()->char_btns[size_t(k)]->get_style("normal");
            bool selected = k == c.chosen;
            EXPECT_EQ(normal->border.x, selected ? 5.0f : 3.0f) << k;
            EXPECT_EQ(normal->border_color == ui::mark_on(chars::color(k)), selected) << k;
            EXPECT_EQ(normal->bg, chars::color(k));
        }
    }
}

// The selection mark shows on every character's colour, the near-white ones too.
TEST_F(MenuTest, TheSelectionMarkStandsOutOnEveryButtonColour) {
    // A weighted sum of the colour channels, 0 for black and 1 for white. On a pure white button,
    // for instance, the border may reach 0.6 at most to keep the required gap of 0.4.
    auto luminance = [](glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    for (int k = 0; k < chars::count(); ++k) {
        menu()->select_character(k);
        // Each look has its own style box, so a mark that is clear at rest could still vanish
        // under the pointer.
        for (const char* look : {"normal", "hover", "pressed"}) {
            const tob::StyleBox* s = menu()->char_btns[size_t(k)]->get_style(look);
            EXPECT_GE(std::abs(luminance(s->border_color) - luminance(s->bg)), 0.4f)
                << chars::get_char(k).name << " " << look;
        }
    }
    // Choosing alone saves nothing.
    EXPECT_EQ(load_settings(dir.path).name, "");
}

// Blanks alone leave the status, the search and the Net as they were. A real address is trimmed
// before use, and connecting stops the search but keeps the dialog open, where the status line
// shows the progress.
TEST_F(MenuTest, ConnectWithBlanksDoesNothing) {
    menu()->open_join();
    const std::string before = status();
    menu()->ip_edit->set_text("   ");
    menu()->on_connect();
    EXPECT_EQ(status(), before);
    EXPECT_FALSE(net->joining());
    EXPECT_TRUE(finder.running);
    menu()->ip_edit->set_text(" 127.0.0.1 ");
    menu()->on_connect();
    EXPECT_EQ(status(), "127.0.0.1 에 접속 중...");
    EXPECT_TRUE(net->joining());
    EXPECT_FALSE(finder.running);
    EXPECT_TRUE(menu()->join_layer->visible);
}

TEST_F(MenuTest, EnterInTheAddressFieldConnects) {
    tob::UiRoot ui(tree);
    menu()->open_join();
    // The step and the update lay the controls out; the click below needs the field's final
    // position and size.
    tree.step(1.0 / 60);
    ui.update();
    tob::InputEvent e;
    e.type = tob::InputEvent::Type::MouseDown;
    e.button = tob::PointerButton::Left;
    e.pos = menu()->ip_edit->global_position() + menu()->ip_edit->size() * 0.5f;
    // The click gives the field the focus, so the text and the Return key that follow reach it.
    // The same event object is reused, with only the fields that change set again.
    ui.input(e);
    e.type = tob::InputEvent::Type::TextInput;
    e.text = "127.0.0.1";
    ui.input(e);
    e.type = tob::InputEvent::Type::KeyDown;
    e.scancode = tob::key::RETURN;
    EXPECT_TRUE(ui.input(e));
    EXPECT_EQ(status(), "127.0.0.1 에 접속 중...");
    EXPECT_TRUE(net->joining());
}

// A real host is open on the same in-memory network, so the join would go through if it were left
// pending. Both ways out of the dialog are tried, the back action and the close handler.
TEST_F(MenuTest, LeavingTheJoinDialogAbandonsAPendingJoin) {
    clock.set_usec(1'000'000'000);
    Profile host_profile(dir.path / "host");
    Net* host = tree.root()->add<Net>(network, clock, host_profile);
    Game* hosted = tree.root()->add<Game>(*host);
    ASSERT_EQ(host->host_game(), "");
    hosted->host_begin(0);
    for (bool escape : {true, false}) {
        menu()->open_join();
        menu()->ip_edit->set_text("127.0.0.1");
        menu()->on_connect();
        ASSERT_TRUE(net->joining());
        if (escape)
            menu()->on_back();
        else
            menu()->close_join();
        EXPECT_FALSE(net->joining()) << escape;
        EXPECT_FALSE(menu()->join_layer->visible);
        // Nothing joins behind the menu later.
        for (int i = 0; i < 120; ++i) {
            clock.advance_sec(1.0 / 60);
            tree.step(1.0 / 60);
        }
        EXPECT_FALSE(net->online);
        EXPECT_EQ(worlds, 0);
    }
}

// Each back undoes one layer: the bot dialog, then the join dialog, whose closing also stops the
// search. Only a back with no dialog open asks the tree to quit.
TEST_F(MenuTest, BackClosesTheOpenDialogFirst) {
    menu()->on_host();
    menu()->on_back();
    EXPECT_FALSE(menu()->diff_layer->visible);
    EXPECT_FALSE(tree.quit_requested());
    menu()->open_join();
    EXPECT_TRUE(finder.running);
    menu()->on_back();
    EXPECT_FALSE(menu()->join_layer->visible);
    EXPECT_FALSE(finder.running);
    EXPECT_FALSE(tree.quit_requested());
    menu()->on_back();
    EXPECT_TRUE(tree.quit_requested());
}

// Settings can be opened over another dialog and are the first to close. With the bot dialog open
// beneath, one back must leave that dialog showing.
TEST_F(MenuTest, SettingsOpenFromTheMenuAndBackClosesThemBeforeAnythingElse) {
    ASSERT_TRUE(menu()->settings_btn->visible);
    menu()->settings_btn->pressed.emit();
    ASSERT_TRUE(menu()->settings->is_open());
    menu()->on_back();
    EXPECT_FALSE(menu()->settings->is_open());
    EXPECT_FALSE(tree.quit_requested());
    menu()->on_host();
    menu()->settings_btn->pressed.emit();
    menu()->on_back();
    EXPECT_FALSE(menu()->settings->is_open());
    EXPECT_TRUE(menu()->diff_layer->visible) << "one back closes one dialog";
}

// The second Net shares the fixture's memory network, so once it hosts, the port is taken for
// ours. The failed start closes the bot dialog, puts the reason on the menu and builds no world.
TEST_F(MenuTest, TakenPortShowsTheErrorAndStaysOnTheMenu) {
    const Profile other_profile(dir.path / "other");
    Net other(network, clock, other_profile);
    ASSERT_EQ(other.host_game(), "");
    menu()->on_host();
    menu()->start_host(4);
    EXPECT_EQ(menu()->msg_label->text, "방을 만들 수 없어요: 이 기기의 다른 게임이 이미 포트 " +
                                           std::to_string(other.game_port) + "번을 쓰고 있어요.");
    EXPECT_FALSE(menu()->diff_layer->visible);
    EXPECT_EQ(worlds, 0);
}

// A build whose calls differ from ours by one.
struct NewerCalls : tob::CallTable {
    tob::Call<tob::NoArgs> wave{*this,
                                {.name = "_wave",
                                 .sender = tob::CallSender::ANY,
                                 .receiver = tob::CallReceiver::ALL,
                                 .per_second = 1.0}};
};

TEST_F(MenuTest, AHostOfAnotherBuildTurnsUsAwayAndTheMenuSaysSo) {
    Profile other_profile(dir.path / "other");
    Net* other = tree.root()->add<Net>(network, clock, other_profile);
    tree.root()->add<Game>(*other);
    NewerCalls newer;
    // This one additional call is the only difference between the two sides, and it is enough for
    // the join to be refused.
    other->rpc().add(newer);
    ASSERT_EQ(other->host_game(), "");
    menu()->open_join();
    menu()->ip_edit->set_text("127.0.0.1");
    menu()->on_connect();
    // Ten frames, a sixth of a second, cover the connection, the refusal and the way back to the
    // menu.
    for (int i = 0; i < 10; ++i) {
        clock.advance_sec(1.0 / 60);
        tree.step(1.0 / 60);
    }
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->msg_label->text, "게임 버전이 달라요");
    EXPECT_FALSE(net->joining());
    EXPECT_EQ(worlds, 0);
    // The host still counts only itself, so the refused guest was not left in its player list.
    EXPECT_EQ(other->players.size(), 1u);
}

TEST_F(MenuTest, HostingStartsTheGameWithTheChosenBotsAndShowsTheWorld) {
    menu()->on_host();
    menu()->start_host(2);
    // No frame is stepped before this check: the world screen is built within the call to
    // `start_host`.
    EXPECT_EQ(worlds, 1);
    EXPECT_TRUE(net->is_host());
    int bots = 0;
    // The participants include the human host as well, so only entries flagged as bots are
    // counted.
    for (const auto& [id, p] : game->round().participants) bots += p.bot ? 1 : 0;
    EXPECT_EQ(bots, 2);
}

// The bot dialog also asks how hard the bots hunt: the last pick is kept in settings.cfg and is
// what the dialog shows next time.
TEST_F(MenuTest, TheBotDialogPicksTheBotLevelAndKeepsIt) {
    menu()->on_host();
    const auto& levels = menu()->level_btns;
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]->text, "쉬움");
    EXPECT_EQ(levels[1]->text, "보통");
    EXPECT_EQ(levels[2]->text, "어려움");
    EXPECT_EQ(profile.bot_level, FIRST_BOT_LEVEL) << "nothing chosen yet";
    levels[2]->pressed.emit();
    EXPECT_EQ(profile.bot_level, BotLevel::HARD);
    EXPECT_EQ(load_bot_level(dir.path), BotLevel::HARD);
    EXPECT_TRUE(menu()->diff_layer->visible) << "picking a level does not start the game";
    // The fill of the chosen level's button, repeated here by value; changing it in the menu means
    // changing it here too.
    const glm::vec4 green{0.0f, 0.62f, 0.38f, 1};
    EXPECT_EQ(levels[2]->get_style("normal")->bg, green);
    EXPECT_NE(levels[0]->get_style("normal")->bg, green);
    // A device started again hosts at the level it kept.
    const Profile again(dir.path);
    EXPECT_EQ(again.bot_level, BotLevel::HARD);
}

TEST_F(MenuTest, FoundHostsBecomeButtonsAndTheListEmptiesWhenTheyExpire) {
    menu()->open_join();
    EXPECT_EQ(status(), "같은 와이파이에서 방을 찾는 중...");
    EXPECT_EQ(host_texts(), std::vector<std::string>{
                                "아직 찾은 방이 없어요...\n방장이 '방 만들기'를 눌렀는지 확인하세요."});
    // Address, name and player count. A host named "?" is listed like any other.
    finder.hosts = {{"192.168.0.5", "민수", 3}, {"192.168.0.9", "?", 1}};
    finder.hosts_updated.emit();
    EXPECT_EQ(status(), "방 2개를 찾았어요! 눌러서 참가하세요.");
    EXPECT_EQ(host_texts(), (std::vector<std::string>{"민수 님의 방  (3명)   192.168.0.5",
                                                      "? 님의 방  (1명)   192.168.0.9"}));
    finder.hosts.clear();
    finder.hosts_updated.emit();
    EXPECT_EQ(host_texts(), std::vector<std::string>{
                                "아직 찾은 방이 없어요...\n방장이 '방 만들기'를 눌렀는지 확인하세요."});
    // The empty update brings the hint back into the list but leaves the status line alone, so it
    // still shows the last count.
    EXPECT_EQ(status(), "방 2개를 찾았어요! 눌러서 참가하세요.");
}

TEST_F(MenuTest, PressingAFoundHostJoinsIt) {
    tob::UiRoot ui(tree);
    menu()->open_join();
    finder.hosts = {{"127.0.0.1", "민수", 2}};
    finder.hosts_updated.emit();
    // One frame and one layout pass give the new button a place on screen before it is clicked.
    tree.step(1.0 / 60);
    ui.update();
    tob::Control* b = nullptr;
    for (const auto& n : menu()->hosts_box->children())
        if (!n->is_queued_for_deletion()) b = dynamic_cast<tob::Button*>(n.get());
    ASSERT_NE(b, nullptr);
    tob::InputEvent e;
    e.button = tob::PointerButton::Left;
    e.pos = b->global_position() + b->size() * 0.5f;
    // A button reacts to a full click, so both the press and the release are sent at its centre.
    for (auto t : {tob::InputEvent::Type::MouseDown, tob::InputEvent::Type::MouseUp}) {
        e.type = t;
        ui.input(e);
    }
    EXPECT_EQ(status(), "127.0.0.1 에 접속 중...");
    EXPECT_TRUE(net->joining());
}

TEST_F(MenuTest, PreviewTurnsAndRendersAtItsShownSize) {
    tob::UiRoot ui(tree);
    ui.update();
    const float before = menu()->preview->rotation.y;
    tree.step(0.5);
    ui.update();
    tree.step(0.5);
    // Two steps of 0.5 s make one second, and the preview turns by 0.8 in that time.
    EXPECT_NEAR(menu()->preview->rotation.y - before, 0.8f, 1e-5f);
    EXPECT_EQ(menu()->preview->anim, Avatar::IDLE);
    // The app was never opened: its window size is the default 1280 x 720, scale 1.
    const glm::vec2 shown = menu()->preview_rect()->size();
    EXPECT_NEAR(shown.x, 1280.0f * 0.44f, 0.5f);
    EXPECT_EQ(menu()->preview_view()->size(), glm::ivec2(glm::round(shown)));
}
