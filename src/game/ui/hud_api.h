#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "game/session/game_calls.h"

namespace game {

class TouchControls;

// The seam between the world screen and the in-round interface over it: the world calls the HUD
// through HudApi and tells it everything it shows that the round's records do not; the HUD speaks
// back only through leave_requested, which the world listens to.
class HudApi {
  public:
    virtual ~HudApi() = default;

    // Shows text in the message line at full opacity for dur seconds, then fades it out.
    virtual void show_message(const std::string& text, glm::vec4 colour = glm::vec4(1.0f),
                              double dur = 3.0) = 0;
    // The action button's text ("" hides it; a '|' breaks the line) and colour, every frame.
    virtual void set_action(const std::string& text, glm::vec4 colour) = 0;
    // Where the local player is, for the phase line: the map's name and the room's ("" for neither).
    virtual void set_place(const std::string& map_name, const std::string& room) = 0;
    // Seconds the local seeker stays dizzy, every frame (0 when it is not).
    virtual void set_dizzy(double seconds) = 0;
    // The whistle button's text ("" hides it; a '|' breaks the line) and colour, every frame.
    virtual void set_taunt(const std::string& text, glm::vec4 colour) = 0;
    virtual void round_intro(int role, const std::string& map_name) = 0;
    // The reveal of a round's end on map_name: who won, how each hider fared and what everybody
    // gained. `won` says whether the local player's side won; none for a player who did not play it.
    virtual void show_result(const RoundResult& r, const std::string& map_name, std::optional<bool> won) = 0;
    virtual void refresh_board() = 0;
    virtual void toggle_pause() = 0;
    // The on-screen controls, or null when there are none.
    virtual TouchControls* touch() const = 0;

    // The pause menu's "나가기": the player asks to leave the game for the menu.
    tob::Signal<> leave_requested;
};

// A HUD as the world adds it: the node that goes into the tree and the calls made on it.
struct HudMade {
    std::unique_ptr<tob::Node> node;
    HudApi* api = nullptr;

    template <typename H>
    static HudMade of(std::unique_ptr<H> hud) {
        HudApi* api = hud.get();
        return {std::move(hud), api};
    }
};

// A HUD that draws nothing and remembers the latest of each call: for headless runs and tests.
class HeadlessHud : public tob::Node, public HudApi {
  public:
    struct Message {
        std::string text;
        glm::vec4 colour{1.0f};
        double dur = 0.0;
    };
    Message message;
    int messages = 0;
    std::string action_text;
    glm::vec4 action_colour{0.0f};
    std::string place_map;
    std::string place_room;
    int intro_role = -1;
    std::string intro_map;
    int intros = 0;
    double dizzy = 0.0;
    std::string taunt_text;
    RoundResult result;
    std::string result_map;
    std::optional<bool> result_won;
    int results = 0;
    int board_refreshes = 0;
    bool paused = false;

    void show_message(const std::string& text, glm::vec4 colour, double dur) override {
        message = {text, colour, dur};
        ++messages;
    }
    void set_action(const std::string& text, glm::vec4 colour) override {
        action_text = text;
        action_colour = colour;
    }
    void set_place(const std::string& map_name, const std::string& room) override {
        place_map = map_name;
        place_room = room;
    }
    void round_intro(int role, const std::string& map_name) override {
        intro_role = role;
        intro_map = map_name;
        ++intros;
    }
    void set_dizzy(double seconds) override { dizzy = seconds; }
    void set_taunt(const std::string& text, glm::vec4) override { taunt_text = text; }
    void show_result(const RoundResult& r, const std::string& map_name, std::optional<bool> won) override {
        result = r;
        result_map = map_name;
        result_won = won;
        ++results;
    }
    void refresh_board() override { ++board_refreshes; }
    void toggle_pause() override { paused = !paused; }
    TouchControls* touch() const override { return nullptr; }
};

}  // namespace game
