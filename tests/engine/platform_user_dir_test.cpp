/*
 * Checks where user data is placed and how files are written there. Each test works in its own
 * scratch folder and points HOME or XDG_DATA_HOME into it, so the real user's directory is left
 * alone. The write tests look at the file's contents and also at what remains beside it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/user_dir.h"

namespace fs = std::filesystem;
using namespace tob;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
  public:
    // A null value unsets the variable, which differs from setting it to an empty string. The old
    // value is copied before the change, because setenv may invalidate the pointer that getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

class UserDir : public ::testing::Test {
  protected:
    // The test's name keeps the fixtures apart, and remains of an earlier run that was cut short
    // are cleared first.
    void SetUp() override {
        _tmp = fs::temp_directory_path() /
               ("tob_user_dir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_tmp);
        fs::create_directories(_tmp);
    }
    void TearDown() override { fs::remove_all(_tmp); }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // mismatch in the comparison.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path _tmp;
};

TEST_F(UserDir, FollowsXdgDataHomeAndFallsBackToHome) {
    ScopedEnv home("HOME", (_tmp / "home").c_str());
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    // The table below holds a bare pointer into this string, so it has to live as long as the
    // loop.
    const std::string absolute = (_tmp / "xdg").string();
    const Case cases[] = {
        {absolute.c_str(), _tmp / "xdg" / "somegame"},
        {nullptr, _tmp / "home" / ".local" / "share" / "somegame"},
        {"", _tmp / "home" / ".local" / "share" / "somegame"},
        // A relative value is invalid: the data must not follow the working directory.
        {"relative/dir", _tmp / "home" / ".local" / "share" / "somegame"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so each case starts from the value the variable had
        // before the test.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(user_data_dir("somegame"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(UserDir, NamingTheDirectoryDoesNotCreateIt) {
    ScopedEnv xdg("XDG_DATA_HOME", _tmp.c_str());
    EXPECT_FALSE(fs::exists(user_data_dir("somegame")));
}

TEST_F(UserDir, FirstWriteCreatesTheDirectoryAndLaterWritesReplaceTheFile) {
    // Neither a nor b exists yet, so the write has to make the whole chain of parents.
    ScopedEnv xdg("XDG_DATA_HOME", (_tmp / "a" / "b").c_str());
    const fs::path file = user_data_dir("somegame") / "settings.cfg";
    ASSERT_TRUE(write_file_atomic(file, "first"));
    EXPECT_EQ(read(file), "first");
    ASSERT_TRUE(write_file_atomic(file, "second, longer than the first"));
    EXPECT_EQ(read(file), "second, longer than the first");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(user_data_dir("somegame"))) ++entries;
    EXPECT_EQ(entries, 1u) << "the temporary file was left behind";
}

// Whatever waits under the temporary name (a symlink planted to redirect the write, or the remains of
// a crash) is neither written through nor left in place; the file itself gets the new contents.
TEST_F(UserDir, WriteNeverFollowsWhatWaitsUnderTheTemporaryName) {
    const fs::path file = _tmp / "settings.cfg";
    const fs::path tmp_name = _tmp / "settings.cfg.tmp";
    const fs::path victim = _tmp / "victim";
    struct Case {
        const char* what;
        bool symlink;
        bool dangling;
    };
    const Case cases[] = {
        {"a symlink to a file", true, false},
        {"a symlink to nowhere", true, true},
        {"a stale temporary file", false, false},
    };
    for (const Case& c : cases) {
        fs::remove(victim);
        // Removing a symlink removes the link itself and not its target, so each case starts
        // without leftovers from the one before.
        fs::remove(tmp_name);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // write under test.
        if (!c.dangling) std::ofstream(victim) << "precious";
        if (c.symlink)
            fs::create_symlink(victim, tmp_name);
        else
            std::ofstream(tmp_name) << "half a file";
        ASSERT_TRUE(write_file_atomic(file, "name = 1")) << c.what;
        EXPECT_EQ(read(file), "name = 1") << c.what;
        EXPECT_FALSE(fs::is_symlink(file)) << c.what;
        // symlink_status looks at the link itself. A plain exists() follows it and would report a
        // dangling link as absent, hiding one left in place.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_name))) << c.what;
        if (c.dangling) {
            EXPECT_FALSE(fs::exists(victim)) << c.what << ": the write created the symlink's target";
        } else if (c.symlink) {
            EXPECT_EQ(read(victim), "precious") << c.what << ": the write went through the symlink";
        }
    }
}

TEST_F(UserDir, WriteFailsCleanlyWhereNoDirectoryCanBe) {
    // A regular file stands where a parent directory is needed, which fails for every user, even
    // one whom permissions do not stop.
    std::ofstream(_tmp / "plain_file") << "x";
    EXPECT_FALSE(create_dirs(_tmp / "plain_file" / "sub"));
    EXPECT_FALSE(write_file_atomic(_tmp / "plain_file" / "sub" / "settings.cfg", "data"));
}

}  // namespace
