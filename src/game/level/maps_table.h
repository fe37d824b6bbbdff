#pragma once
#include "game/level/maps.h"

// Shared by the table files: door side shorthands and one accessor per map, in map id order.
namespace game::maps {

inline constexpr DoorSide room(int i) {
    return {false, i};
}
inline constexpr DoorSide yard(int k) {
    return {true, k};
}

const MapDef& map_home();
const MapDef& map_school();
const MapDef& map_mart();
const MapDef& map_park();
const MapDef& map_beach();
const MapDef& map_camp();
const MapDef& map_winter();
const MapDef& map_farm();
const MapDef& map_station();

}  // namespace game::maps
