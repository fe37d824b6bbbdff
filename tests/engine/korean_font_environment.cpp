#include <gtest/gtest.h>

#include "engine/text/font.h"

namespace {

// Text in these tests is Korean. Without a request the engine takes fontconfig's first faces, which
// differ from machine to machine; naming a font the tests install (fonts-nanum) makes every machine
// draw the same glyphs.
class KoreanFont : public ::testing::Environment {
  public:
    void SetUp() override { tob::Font::request({{"NanumSquareRound"}, "ko", U'\uAC00'}); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new KoreanFont);

}  // namespace
