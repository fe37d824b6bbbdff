#include <memory>

#include "engine/net/udp_socket.h"
#include "engine/platform/device.h"
#include "game/shell/program.h"

int main(int argc, char** argv) {
    game::Program program(tob::user_args(argc, argv), std::make_unique<tob::UdpNetwork>());
    return program.run();
}
