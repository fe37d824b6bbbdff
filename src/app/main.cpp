#include "engine/platform/device.h"
#include "game/main_program.h"

int main(int argc, char** argv) {
    game::Program program(tob::user_args(argc, argv));
    return program.run();
}
