#include <gtest/gtest.h>

#include <fstream>

#include "game/session/settings.h"

using namespace game;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tob_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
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
        write_raw(text);
        const PlayerSettings s = load_settings(dir);
        EXPECT_EQ(s.name, "");
        EXPECT_EQ(s.char_, 0);
        ASSERT_TRUE(save_settings(dir, {"복구", 3}));
        EXPECT_EQ(load_settings(dir).name, "복구");
        EXPECT_EQ(load_settings(dir).char_, 3);
    }
}

TEST_F(SettingsTest, KeysOfTheWrongTypeFallBackOneByOne) {
    write_raw("[player]\nname = 5\nchar = 4\n");
    EXPECT_EQ(load_settings(dir).name, "");
    EXPECT_EQ(load_settings(dir).char_, 4);
    write_raw("[player]\nname = \"솔\"\nchar = \"four\"\n");
    EXPECT_EQ(load_settings(dir).name, "솔");
    EXPECT_EQ(load_settings(dir).char_, 0);
    write_raw("[player]\nname = \"솔\"\nchar = 99999999999\n");
    EXPECT_EQ(load_settings(dir).char_, 0);
}

TEST_F(SettingsTest, UnreadablePathGivesDefaults) {
    // A directory where the file should be cannot be read as a file.
    std::filesystem::create_directories(dir / SETTINGS_FILE);
    EXPECT_EQ(load_settings(dir).name, "");
    EXPECT_FALSE(save_settings(dir, {"x", 1}));
}

}  // namespace
