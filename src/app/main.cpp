#include <cstdio>
#include <memory>

#include "engine/net/udp_socket.h"
#include "engine/platform/device.h"
#include "game/shell/program.h"
#include "game/shell/usage.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = tob::user_args(argc, argv);
    // Asked only for words, the game answers without opening a window.
    if (const auto answer = game::answer_without_starting(args, TOB_VERSION)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    game::Program program(std::move(args), std::make_unique<tob::UdpNetwork>());
    return program.run();
}
