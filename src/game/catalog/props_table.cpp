#include "game/catalog/props.h"

namespace game::props {

const std::array<PropType, TYPE_COUNT> TYPES = {{
    {"의자", {3.0f, 5.0f, 3.0f}},             // CHAIR
    {"식탁", {8.0f, 3.6f, 5.0f}},             // TABLE
    {"소파", {9.0f, 4.0f, 4.0f}},             // SOFA
    {"침대", {7.0f, 5.0f, 10.0f}},            // BED
    {"스탠드", {2.6f, 7.0f, 2.6f}},           // LAMP
    {"상자", {3.0f, 3.0f, 3.0f}},             // BOX
    {"큰 상자", {5.0f, 5.0f, 5.0f}},          // BIG_BOX
    {"화분", {3.0f, 5.0f, 3.0f}},             // PLANT
    {"냉장고", {4.5f, 9.0f, 4.0f}},           // FRIDGE
    {"TV", {6.0f, 5.2f, 2.0f}},               // TV
    {"책장", {7.0f, 9.0f, 2.2f}},             // SHELF
    {"쓰레기통", {2.3f, 3.4f, 2.3f}},         // TRASH
    {"공", {2.6f, 2.6f, 2.6f}},               // BALL
    {"통", {3.3f, 4.5f, 3.3f}},               // BARREL
    {"욕조", {5.0f, 3.2f, 9.0f}},             // BATH
    {"나무", {7.0f, 14.0f, 7.0f}},            // TREE
    {"덤불", {5.0f, 3.6f, 5.0f}},             // BUSH
    {"고깔", {2.0f, 3.0f, 2.0f}},             // CONE
    {"곰인형", {3.0f, 4.1f, 2.6f}},           // TEDDY
    {"장난감 블록", {2.4f, 2.4f, 2.4f}},      // BLOCK
    {"변기", {2.6f, 4.0f, 3.8f}},             // TOILET
    {"책상", {4.0f, 3.6f, 3.0f}},             // DESK
    {"칠판", {8.4f, 6.0f, 1.4f}},             // BOARD
    {"사물함", {3.0f, 8.0f, 2.5f}},           // LOCKER
    {"지구본", {2.4f, 4.0f, 2.4f}},           // GLOBE
    {"피아노", {6.0f, 5.0f, 3.2f}},           // PIANO
    {"뜀틀", {5.0f, 3.4f, 3.0f}},             // VAULT
    {"쇼핑카트", {3.6f, 4.2f, 5.0f}},         // CART
    {"과일상자", {3.6f, 2.8f, 3.6f}},         // CRATE
    {"수박", {2.8f, 2.7f, 2.8f}},             // MELON
    {"우유팩", {2.0f, 3.8f, 2.0f}},           // MILK
    {"계산대", {8.2f, 5.2f, 3.2f}},           // COUNTER
    {"진열대", {8.0f, 7.0f, 2.6f}},           // STORE_SHELF
    {"벤치", {7.0f, 3.6f, 2.6f}},             // BENCH
    {"미끄럼틀", {4.0f, 7.5f, 11.0f}},        // SLIDE
    {"가로등", {1.8f, 12.3f, 1.8f}},          // STREETLAMP
    {"소화전", {1.8f, 3.2f, 1.8f}},           // HYDRANT
    {"우체통", {2.2f, 4.6f, 2.0f}},           // POSTBOX
    {"자판기", {4.5f, 8.0f, 3.5f}},           // VENDING
    {"바위", {5.0f, 3.6f, 4.4f}},             // ROCK
    {"괘종시계", {2.6f, 9.1f, 1.8f}},         // CLOCK
    {"세탁기", {4.0f, 4.6f, 4.0f}},           // WASHER
    {"강아지집", {5.0f, 5.1f, 5.0f}},         // DOGHOUSE
    {"버섯", {3.0f, 3.4f, 3.0f}},             // MUSHROOM
    {"자동차", {6.0f, 4.4f, 10.6f}},          // CAR
    {"야자수", {7.0f, 13.0f, 7.0f}},          // PALM
    {"파라솔", {7.0f, 7.2f, 7.0f}},           // PARASOL
    {"선베드", {2.6f, 2.6f, 7.0f}},           // DECKCHAIR
    {"모래성", {5.0f, 4.6f, 5.0f}},           // SANDCASTLE
    {"서핑보드", {1.8f, 7.2f, 1.0f}},         // SURFBOARD
    {"튜브", {3.2f, 1.4f, 3.2f}},             // SWIMRING
    {"아이스박스", {3.5f, 2.7f, 2.3f}},       // COOLER
    {"보트", {4.0f, 2.2f, 10.4f}},            // BOAT
    {"감시탑", {4.0f, 9.2f, 4.0f}},           // LIFEGUARD
    {"텐트", {6.0f, 4.4f, 7.0f}},             // TENT
    {"통나무", {7.0f, 1.8f, 1.8f}},           // LOG
    {"그루터기", {2.8f, 2.1f, 2.8f}},         // STUMP
    {"랜턴", {1.6f, 2.7f, 1.6f}},             // LANTERN
    {"배낭", {2.6f, 3.8f, 1.8f}},             // BACKPACK
    {"카누", {3.0f, 1.6f, 11.0f}},            // CANOE
    {"소나무", {6.0f, 13.0f, 6.0f}},          // PINE
    {"눈사람", {3.6f, 7.5f, 3.6f}},           // SNOWMAN
    {"썰매", {2.6f, 1.2f, 5.6f}},             // SLED
    {"선물상자", {3.0f, 3.5f, 3.0f}},         // GIFT
    {"크리스마스트리", {6.0f, 10.7f, 6.0f}},  // XMAS_TREE
    {"눈더미", {5.2f, 2.6f, 5.0f}},           // SNOWPILE
    {"이글루", {8.0f, 4.1f, 9.4f}},           // IGLOO
    {"건초더미", {4.0f, 2.6f, 2.6f}},         // HAYBALE
    {"호박", {2.8f, 2.7f, 2.8f}},             // PUMPKIN
    {"허수아비", {4.0f, 7.0f, 1.2f}},         // SCARECROW
    {"트랙터", {5.2f, 5.6f, 8.0f}},           // TRACTOR
    {"우물", {4.4f, 6.2f, 4.4f}},             // WELL
    {"닭", {1.6f, 2.3f, 2.0f}},               // CHICKEN
    {"양동이", {2.0f, 1.9f, 2.0f}},           // BUCKET
    {"소", {2.6f, 4.3f, 6.0f}},               // COW
    {"조종 콘솔", {5.0f, 4.4f, 2.6f}},        // CONSOLE
    {"로켓", {3.2f, 9.0f, 3.2f}},             // ROCKET
    {"산소통", {1.8f, 5.1f, 1.8f}},           // OXYGEN
    {"위성접시", {5.0f, 6.0f, 5.0f}},         // SATELLITE
    {"외계 식물", {3.4f, 5.5f, 3.4f}},        // ALIEN_PLANT
    {"우주복", {3.6f, 6.2f, 2.0f}},           // SPACESUIT
    {"수면캡슐", {3.4f, 3.4f, 7.4f}},         // POD
}};

const std::array<CollideOverride, 6> COLLIDE = {{
    {PARASOL, {1.2f, 7.2f, 1.2f}},
    {PALM, {1.6f, 13.0f, 1.6f}},
    {TREE, {2.4f, 14.0f, 2.4f}},
    {PINE, {2.6f, 13.0f, 2.6f}},
    {STREETLAMP, {1.2f, 12.0f, 1.2f}},
    {SATELLITE, {2.2f, 6.0f, 2.2f}},
}};

}  // namespace game::props
