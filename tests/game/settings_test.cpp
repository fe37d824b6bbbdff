/*
 * Checks how the player, the options and the bot level are kept in one settings file, each in its
 * own section with its own load and save functions. Loading never fails outright: a missing file
 * gives defaults, and a bad value gives the default for its key alone. Saving one section has to
 * carry the others over. OptionsStore and Profile are tested on top of these functions, with every
 * test working in a directory of its own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "game/profile/options.h"
#include "game/profile/profile.h"
#include "game/profile/settings.h"

using namespace game;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // The test's name is part of the path, so tests do not see each other's files. The directory
    // is only cleared, not created: several tests need it to be absent at the start.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tob_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Written in binary so that the bytes reach the file unchanged. The stream is a temporary and
    // closes at the end of the statement, so a load right after sees the full text.
    void write_raw(const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / SETTINGS_FILE, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

TEST_F(SettingsTest, AwkwardNamesSurviveASaveAndALoad) {
    const std::string names[] = {
        "plain",      "say \"hi\"", "back\\slash\\", "a = b",     "# not a comment", "[player]",
        "토끼 🐰",     "'single'",   "\"\"\"",        "tab\there", "line\nbreak",     "  spaced  ",
        "name]\n[x]", "",           "\\u0041",       "😀😀😀😀",
    };
    for (const std::string& name : names) {
        // The first save also has to create the directory. The number saved beside each name shows
        // that the name did not spill into the next key.
        ASSERT_TRUE(save_settings(dir, {name, 7})) << name;
        const PlayerSettings back = load_settings(dir);
        EXPECT_EQ(back.name, name);
        EXPECT_EQ(back.char_, 7);
    }
}

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    const PlayerSettings s = load_settings(dir);
    EXPECT_EQ(s.name, "");
    EXPECT_EQ(s.char_, 0);
}

TEST_F(SettingsTest, BrokenFilesGiveDefaultsAndTheNextSaveReplacesThem) {
    const std::string broken[] = {
        "[player\nname = \"x\"", "player.name = ",         "\xFF\xFE\x00garbage",
        "name = \"unterminated", std::string(100000, '['),
    };
    for (const std::string& text : broken) {
        // The long run of brackets would nest as deep as it is long in a parser that recurses on
        // each one.
        write_raw(text);
        const PlayerSettings s = load_settings(dir);
        EXPECT_EQ(s.name, "");
        EXPECT_EQ(s.char_, 0);
        // A file that cannot be parsed must not block saving, or the player could never get
        // settings back.
        ASSERT_TRUE(save_settings(dir, {"복구", 3}));
        EXPECT_EQ(load_settings(dir).name, "복구");
        EXPECT_EQ(load_settings(dir).char_, 3);
    }
}

// A line nobody could read (a hand edit gone wrong, bytes from a broken disk) costs only itself:
// the name, the character and the options on the other lines stay, and the next save keeps them.
TEST_F(SettingsTest, AnUnreadableLineIsLeftOutAndTheRestOfTheFileStays) {
    const std::string broken[] = {
        "\x01\x02garbage ===",
        "mute = maybe",
        "show_fps = \"unterminated",
        "= 5",
        "volume = 40 40",
        "[[[",
        "\xFF\xFE",
        "[options",
    };
    for (const std::string& line : broken) {
        // The bad line stands twice, between good options, so that keys both before and after it
        // have to survive.
        write_raw("[options]\nvolume = 40\n" + line + "\nquality = 'low'\n" + line +
                  "\nshow_fps = true\n[player]\nname = '철수'\nchar = 3\n");
        const Options o = load_options(dir);
        EXPECT_EQ(o.volume, 40) << line;
        EXPECT_EQ(o.quality, Quality::LOW) << line;
        EXPECT_TRUE(o.show_fps) << line;
        EXPECT_EQ(load_settings(dir).name, "철수") << line;
        EXPECT_EQ(load_settings(dir).char_, 3) << line;
        // Saving another section rewrites the file, which must not drop the values that were
        // rescued from around the bad line.
        ASSERT_TRUE(save_bot_level(dir, BotLevel::HARD));
        EXPECT_EQ(load_options(dir).volume, 40) << line;
        EXPECT_EQ(load_settings(dir).name, "철수") << line;
    }
}

TEST_F(SettingsTest, KeysOfTheWrongTypeFallBackOneByOne) {
    write_raw("[player]\nname = 5\nchar = 4\n");
    EXPECT_EQ(load_settings(dir).name, "");
    EXPECT_EQ(load_settings(dir).char_, 4);
    write_raw("[player]\nname = \"솔\"\nchar = \"four\"\n");
    EXPECT_EQ(load_settings(dir).name, "솔");
    EXPECT_EQ(load_settings(dir).char_, 0);
    // Too large for a 32-bit int: the value must fall back to 0 rather than be cut down to some
    // other number.
    write_raw("[player]\nname = \"솔\"\nchar = 99999999999\n");
    EXPECT_EQ(load_settings(dir).char_, 0);
}

TEST_F(SettingsTest, UnreadablePathGivesDefaults) {
    // A directory where the file should be cannot be read as a file.
    std::filesystem::create_directories(dir / SETTINGS_FILE);
    EXPECT_EQ(load_settings(dir).name, "");
    EXPECT_FALSE(save_settings(dir, {"x", 1}));
}

// Every save that fails says on standard error which file and why; the store keeps the change.
TEST_F(SettingsTest, AFailedSaveNamesTheFileAndTheReason) {
    // A directory in the file's place makes every save fail with the same known error, EISDIR.
    std::filesystem::create_directories(dir / SETTINGS_FILE);
    OptionsStore store(dir);
    Options louder = store.get();
    louder.volume = 40;
    // All four ways of saving must report alike, including the store, whose set() returns nothing
    // that is checked here.
    const std::pair<const char*, std::function<void()>> saves[] = {
        {"player",
         [&] {
             save_settings(dir, {"철수", 3});
         }},
        {"options", [&] { save_options(dir, Options{}); }},
        {"bot level", [&] { save_bot_level(dir, BotLevel::HARD); }},
        {"the store", [&] { store.set(louder); }},
    };
    const std::string want =
        (dir / SETTINGS_FILE).string() + ": settings not saved: " + std::strerror(EISDIR);
    // Capturing starts anew for each saver, so one message cannot stand in for a later one that is
    // missing.
    for (const auto& [what, save] : saves) {
        ::testing::internal::CaptureStderr();
        save();
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(want), std::string::npos) << what;
    }
    // The failed write does not undo the change: it stays in force in memory.
    EXPECT_EQ(store.get().volume, 40);
}

TEST_F(SettingsTest, TodaysFileLoadsWithDefaultOptions) {
    write_raw("[player]\nname = \"토끼\"\nchar = 3\n");
    EXPECT_EQ(load_settings(dir).name, "토끼");
    EXPECT_EQ(load_settings(dir).char_, 3);
    // With no options section at all, every option takes its default.
    EXPECT_EQ(load_options(dir), Options{});
}

TEST_F(SettingsTest, OptionsSurviveASaveAndALoad) {
    Options o;
    o.volume = 35;
    o.mute = true;
    o.sensitivity = 250;
    o.invert_y = true;
    o.fullscreen = true;
    o.quality = Quality::LOW;
    o.show_fps = true;
    ASSERT_TRUE(save_options(dir, o));
    EXPECT_EQ(load_options(dir), o);
    o.quality = Quality::HIGH;
    ASSERT_TRUE(save_options(dir, o));
    EXPECT_EQ(load_options(dir).quality, Quality::HIGH);
}

TEST_F(SettingsTest, EachSectionIsSavedWithoutLosingTheOthers) {
    // The section [later] is unknown to the loaders used here and stands for data that a save must
    // pass through untouched.
    write_raw("[player]\nname = \"솔\"\nchar = 2\n[later]\nkept = 7\n");
    Options o;
    o.volume = 40;
    ASSERT_TRUE(save_options(dir, o));
    EXPECT_EQ(load_settings(dir).name, "솔");
    EXPECT_EQ(load_settings(dir).char_, 2);
    ASSERT_TRUE(save_settings(dir, {"달", 5}));
    EXPECT_EQ(load_options(dir).volume, 40);
    EXPECT_EQ(load_settings(dir).name, "달");
    std::ifstream in(dir / SETTINGS_FILE);
    // Read as raw text because no loader returns this key. By now the file has been through two
    // saves by different functions.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("kept = 7"), std::string::npos) << text;
}

TEST_F(SettingsTest, TheBotLevelIsKeptBesideThePlayerAndFallsBackToTheFirstStartsLevel) {
    EXPECT_EQ(load_bot_level(dir), FIRST_BOT_LEVEL) << "no file";
    EXPECT_EQ(FIRST_BOT_LEVEL, BotLevel::EASY) << "the level nearest even odds for bot hiders";
    ASSERT_TRUE(save_settings(dir, {"솔", 3}));
    // Each level is saved over the one before, so the key must be replaced and not added twice.
    // The player's name has to last through all three saves.
    for (BotLevel l : {BotLevel::EASY, BotLevel::HARD, BotLevel::NORMAL}) {
        ASSERT_TRUE(save_bot_level(dir, l));
        EXPECT_EQ(load_bot_level(dir), l);
        EXPECT_EQ(load_settings(dir).name, "솔");
    }
    // An unknown word, a number, an empty string and a wrong key must all end at the same
    // fallback.
    for (const char* bad :
         {"bot_level = \"expert\"", "bot_level = 2", "bot_level = \"\"", "level = \"hard\""}) {
        write_raw(std::string("[player]\nname = \"솔\"\n[host]\n") + bad + "\n");
        EXPECT_EQ(load_bot_level(dir), FIRST_BOT_LEVEL) << bad;
    }
    // The section is also read when there is no player section beside it.
    write_raw("[host]\nbot_level = \"hard\"\n");
    EXPECT_EQ(load_bot_level(dir), BotLevel::HARD);
}

TEST_F(SettingsTest, ABadOptionFallsBackAloneAndTheOthersStay) {
    struct Case {
        const char* line;
        Options expected;
    };
    const Options d;
    // Builds the expected options: the defaults with mute on, plus the one change a case makes. An
    // empty change means that the line under test must be ignored.
    auto with = [&](auto change) {
        Options o = d;
        o.mute = true;  // the neighbour that must survive
        change(o);
        return o;
    };
    // A value out of range becomes the default and is not clamped: 101 gives the default volume,
    // not the nearest limit. Both ends of a range are valid, as 0, 25 and 400 show. Types are
    // strict too, so 55.5 and true are not volumes and 1 is not a switch.
    const Case cases[] = {
        {"volume = 101", with([](Options&) {})},
        {"volume = -1", with([](Options&) {})},
        {"volume = \"loud\"", with([](Options&) {})},
        {"volume = 0", with([](Options& o) { o.volume = 0; })},
        {"volume = 55.5", with([](Options&) {})},
        {"volume = true", with([](Options&) {})},
        {"sensitivity = 24", with([](Options&) {})},
        {"sensitivity = 401", with([](Options&) {})},
        {"sensitivity = 400", with([](Options& o) { o.sensitivity = 400; })},
        {"sensitivity = 25", with([](Options& o) { o.sensitivity = 25; })},
        {"quality = \"ultra\"", with([](Options&) {})},
        {"quality = 2", with([](Options&) {})},
        {"quality = \"high\"", with([](Options& o) { o.quality = Quality::HIGH; })},
        {"invert_y = 1", with([](Options&) {})},
        {"fullscreen = \"yes\"", with([](Options&) {})},
        {"show_fps = true", with([](Options& o) { o.show_fps = true; })},
    };
    for (const Case& c : cases) {
        write_raw(std::string("[options]\nmute = true\n") + c.line + "\n");
        EXPECT_EQ(load_options(dir), c.expected) << c.line;
    }
    // Here options is a plain key where a section is expected, and below the header itself is
    // broken. Both give all the defaults.
    write_raw("options = 5\n");
    EXPECT_EQ(load_options(dir), d);
    write_raw("[options\nvolume = 3");
    EXPECT_EQ(load_options(dir), d);
}

TEST_F(SettingsTest, TheStoreKeepsSavesAndAnnouncesOnlyRealChanges) {
    OptionsStore store(dir);
    int announced = 0;
    Options heard;
    store.changed.connect([&](const Options& o) {
        ++announced;
        heard = o;
    });
    Options o = store.get();
    // set() clamps, unlike loading: 250 becomes 100 and 10 becomes the lowest sensitivity. The
    // listener hears the clamped values, and both changes make one announcement.
    o.volume = 250;
    o.sensitivity = 10;
    store.set(o);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(heard.volume, 100);
    EXPECT_EQ(heard.sensitivity, Options::SENSITIVITY_MIN);
    // Setting the values already held is no change and must stay silent.
    store.set(store.get());
    EXPECT_EQ(announced, 1);
    o = store.get();
    o.show_fps = true;
    store.set(o);
    EXPECT_EQ(announced, 2);
    // A second store on the same directory reads the file, which shows that set() had saved it.
    EXPECT_EQ(OptionsStore(dir).get(), store.get());
}

TEST_F(SettingsTest, AProfileGivesARandomNameWhenNoneIsSaved) {
    Profile fresh(dir);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // the prefix.
    EXPECT_EQ(fresh.name.rfind("플레이어", 0), 0u);
    // The prefix length is in bytes, which is what substr counts, so only the digits are left.
    // stoi throws if there are none.
    const int n = std::stoi(fresh.name.substr(std::string("플레이어").size()));
    EXPECT_GE(n, 100);
    EXPECT_LE(n, 999);
    EXPECT_FALSE(std::filesystem::exists(dir / SETTINGS_FILE));  // not saved until asked

    fresh.name = "저장된 이름";
    fresh.character = 5;
    ASSERT_TRUE(fresh.save_player());
    // A new profile must take the saved name instead of drawing a random one.
    Profile again(dir);
    EXPECT_EQ(again.name, "저장된 이름");
    EXPECT_EQ(again.character, 5);
}

}  // namespace
