#pragma once

namespace game::maps {

// How many maps the table holds; map ids are taken modulo this everywhere.
inline constexpr int MAP_COUNT = 9;

}  // namespace game::maps
