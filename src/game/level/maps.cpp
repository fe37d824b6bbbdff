/*
 * Looks up level definitions by number. The pointer table is filled on first use, and get_map
 * wraps any index into it, so -1 gives the last map.
 */
#include "game/level/maps.h"

#include <array>

#include "game/level/maps_table.h"

namespace game::maps {

namespace {

const std::array<const MapDef*, MAP_COUNT>& table() {
    static const std::array<const MapDef*, MAP_COUNT> maps = {
        &map_home(), &map_school(), &map_mart(), &map_park(),    &map_beach(),
        &map_camp(), &map_winter(), &map_farm(), &map_station(),
    };
    return maps;
}

}  // namespace

int count() {
    return MAP_COUNT;
}

const MapDef& get_map(int i) {
    return *table()[wrap(i)];
}

const std::string& name_of(int i) {
    return get_map(i).name;
}

}  // namespace game::maps
