#include "game/main.h"
#include "engine/core/clock.h"
#include "engine/core/tree.h"
#include "engine/net/memory_transport.h"
#include "engine/platform/app.h"
#include "engine/platform/device.h"
#include "engine/platform/user_dir.h"
#include "game/game.h"
#include "game/net.h"
#include "game/sfx.h"

int main(int argc, char** argv) {
    tob::SystemClock clock;
    tob::MemoryNetwork transports(clock);
    game::Sfx sfx;

    tob::Tree tree;
    tob::App app(tree, tob::user_args(argc, argv), &clock);
    app.open();
    // The services come before the screen holder, so they are updated before any screen each frame.
    auto* net = tree.root()->add<game::Net>(transports, clock, tob::user_data_dir());
    tree.root()->add<game::Game>(*net);
    tree.root()->add<game::Main>(app, *net, game::Main::Screens{});
    return app.run();
}
