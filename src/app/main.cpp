#include "game/main.h"
#include "engine/audio/audio_device.h"
#include "engine/core/tree.h"
#include "engine/platform/app.h"
#include "engine/platform/device.h"
#include "game/net.h"
#include "game/sfx.h"

int main(int argc, char** argv) {
    // The services come first and go last: every screen may hold on to them.
    game::Net net;
    game::Sfx sfx{tob::AudioDevice()};

    tob::Tree tree;
    tob::App app(tree, tob::user_args(argc, argv));
    app.open();
    tree.root()->add<game::Main>(app, net, game::Main::Screens{});
    return app.run();
}
