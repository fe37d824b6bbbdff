/*
 * Holds the fixed table of characters and reads it through an index that wraps round at both ends.
 */
#include "game/catalog/chars.h"

#include "game/colour.h"

namespace game::chars {

namespace {

constexpr Hat BACON[] = {{"bacon", "5a3a22"}};
constexpr Hat GUEST[] = {{"cap", "1d1d1d"}};
constexpr Hat NINJA[] = {{"band", "e53935"}};
constexpr Hat PRINCESS[] = {{"hair_long", "f2c84b"}, {"crown", "ffc400"}};
constexpr Hat ROBOT[] = {{"antenna", "ff5252"}};
constexpr Hat PIRATE[] = {{"bandana", "c62828"}};
constexpr Hat KNIGHT[] = {{"helmet", "cfd8dc"}};

}  // namespace

// The size is part of the type: a ninth entry needs a larger number here, while a removed one
// would leave an empty character that count() still includes.
const std::array<Character, 8> LIST = {{
    {"누비", "f5cd30", "0d69ac", "f5cd30", "a4bd47", "smile", {}},
    {"베이컨", "f8d0a8", "27313a", "f8d0a8", "2f5d8c", "smile", BACON},
    {"게스트", "f8d0a8", "2a2a2a", "f8d0a8", "4a4a4a", "smile", GUEST},
    {"닌자", "1e1e1e", "1b1b1b", "1b1b1b", "1b1b1b", "ninja", NINJA},
    {"공주", "ffdcc4", "ff6fae", "ffdcc4", "ff9fcc", "cute", PRINCESS},
    {"로봇", "b0bec5", "546e7a", "90a4ae", "37474f", "robot", ROBOT},
    {"해적", "e8b48a", "f2f2f2", "e8b48a", "4e342e", "pirate", PIRATE},
    {"기사", "f8d0a8", "9eaab4", "9eaab4", "607d8b", "smile", KNIGHT},
}};

int count() {
    return static_cast<int>(LIST.size());
}

const Character& get_char(int i) {
    const int n = count();
    // The remainder keeps the sign of `i`, hence the second step: -1 gives -1, then 7, the last
    // entry; 8 gives 0.
    return LIST[static_cast<size_t>(((i % n) + n) % n)];
}

glm::vec4 color(int i) {
    return glm::vec4(colours::hex(get_char(i).torso), 1.0f);
}

}  // namespace game::chars
