#include "engine/net/udp_socket.h"
#include "engine/platform/device.h"
#include "game/main_program.h"

int main(int argc, char** argv) {
    tob::UdpNetwork datagrams;
    game::Program program(tob::user_args(argc, argv), datagrams);
    return program.run();
}
