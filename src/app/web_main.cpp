// The game in a browser page: no discovery (a page cannot send datagrams).
#include "engine/platform/device.h"
#include "game/shell/program.h"

int main(int argc, char** argv) {
    // Static: the browser runs the frames after main has given its stack back.
    static game::Program program(tob::user_args(argc, argv), nullptr);
    return program.run();
}
