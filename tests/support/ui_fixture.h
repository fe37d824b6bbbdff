#pragma once
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/ui/ui_root.h"
#include "support/box_font.h"

namespace tob::testing {

// A tree with one interface layer whose theme uses the box font.
struct UiFixture : ::testing::Test {
    Tree tree;
    UiRoot ui{tree};
    UiLayer* layer = tree.root()->add<UiLayer>(1);
    std::shared_ptr<Theme> theme = std::make_shared<Theme>();

    UiFixture() {
        theme->font = std::make_shared<BoxFont>();
        layer->root()->theme = theme;
        ui.set_window_size({1280, 720});
    }

    template <typename T, typename... A>
    T* add(A&&... a) {
        return layer->root()->add<T>(std::forward<A>(a)...);
    }

    void frame() {
        tree.step(1.0 / 60.0);
        ui.update();
    }

    bool send(InputEvent::Type t, glm::vec2 pos, PointerButton b = PointerButton::Left) {
        InputEvent e;
        e.type = t;
        e.pos = pos;
        e.button = b;
        return ui.input(e);
    }
    bool click(glm::vec2 pos) {
        bool down = send(InputEvent::Type::MouseDown, pos);
        send(InputEvent::Type::MouseUp, pos);
        return down;
    }
};

}  // namespace tob::testing
