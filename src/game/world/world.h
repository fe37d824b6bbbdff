#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/rate_limit.h"
#include "engine/physics/collision_world.h"
#include "engine/platform/input.h"
#include "engine/render/material.h"
#include "game/pawns/action_target.h"
#include "game/pawns/player_local.h"
#include "game/screen.h"
#include "game/ui/hud_api.h"
#include "game/ui/services.h"
#include "game/world/camera_fade.h"
#include "game/world/pawn_roster.h"

namespace tob {
class App;
class MeshInstance3D;
class ViewCover;
}  // namespace tob

namespace game {

class CameraRig;
struct BotState;
class Game;
class House;
class Net;
class OptionsStore;
class PawnVisual;
class Profile;
class RemotePawn;
class Sfx;
class WorldBots;
class WorldEnv;

namespace world_detail {
// Holds the collision world so that it outlives every body in the screen's subtree.
struct Physics {
    tob::CollisionWorld physics;
};
}  // namespace world_detail

// The screen of a running game on every peer: it owns the level, the local player, the camera, the
// HUD and the other players' pawns, and turns the round's events into what happens on screen.
//
// Who calls whom: the world calls down into its level, pawns, bots (WorldBots) and HUD (HudApi);
// the HUD speaks back only through its leave_requested signal, the bots read only the PawnRoster,
// the camera fade reads only the FadeScene, the local player asks only through PlayerWorld, and
// the screen holder is reached only through ScreenHolder.
class World : private world_detail::Physics,
              public Screen,
              public PlayerWorld,
              public PawnRoster,
              private FadeScene {
  public:
    using HudFactory = std::function<HudMade()>;
    // Hints shown per second at most, however many the host sends.
    static constexpr double HINTS_PER_SECOND = 2.0;

    // Without a HUD factory the world uses a HUD that shows nothing.
    explicit World(const Services& services, HudFactory make_hud = {});

    // What the screen is made of, for the test mode, tests and pictures; made in ready().
    House* house() const { return _house; }
    PlayerLocal* me() const { return _me; }
    CameraRig* cam() const { return _cam; }
    HudApi* hud() const { return _hud; }
    // Where short-lived effects (puffs, sparkles, sounds) go.
    tob::Node* fx() const { return _fx; }
    WorldEnv* env() const { return _env; }
    const std::map<int, RemotePawn*>& remotes() const { return _remotes; }
    // The host's bots (none on a client).
    WorldBots* bots() const { return _bots; }
    const std::optional<ActionTarget>& target() const { return _target; }
    // The held keys, read every frame; the app's own once Main has shown the world, else none.
    const tob::InputState* input() const { return _input; }

    // An input event that the interface did not take (the app's come by themselves).
    void unhandled_input(const tob::InputEvent& e);

    // Every pawn shown: the local player when asked for, the remote pawns, then the host's bots.
    std::vector<PawnSnapshot> all_pawns(bool include_me) const;
    glm::vec3 pawn_pos(int id) const;
    // The pawns beside the bots, for the bots' queries.
    std::vector<PawnSnapshot> roster_pawns() const override;
    std::optional<glm::vec3> roster_pos(int id) const override;
    // Leaves the game for the menu.
    void leave();
    void on_back() override;
    // Shows map id from straight above with the HUD hidden (the test mode's pictures of the maps).
    void debug_topdown(int id);

    tob::CollisionWorld& collision() { return physics; }
    double clock() const { return _t; }
    // Server time of the last hint, or -100 before the first.
    double hint_time() const;
    tob::MeshInstance3D* marker() const { return _marker; }
    // Hides a freshly built level until the renderer has it ready, then fades it in.
    tob::ViewCover* cover() const { return _cover; }

    // What the local player asks of its world.
    std::optional<ActionTarget> action_target() const override { return _target; }
    void show_message(const std::string& text, glm::vec3 colour, double dur) override;
    void wrong_guess(const ActionTarget& t) override;
    void poof(glm::vec3 pos, glm::vec3 colour) override;
    glm::vec3 start_point() const override;

    void ready() override;
    void physics_process(double dt) override;
    void process(double dt) override;

  private:
    // What the camera fade reads.
    std::optional<glm::vec3> fade_eye() const override;
    tob::Node3D* own_model() const override;
    void each_other_model(const std::function<void(tob::Node3D*)>& fn) const override;
    House* fade_level() const override { return _house; }

    void _listen_to(tob::App& app);
    void _load_map(int id);
    // The camera stays inside the level's fence.
    void _fit_camera_to_level();
    std::vector<PawnSnapshot> _shown_pawns(bool include_me) const;
    // The other pawns, whose names float over them.
    std::vector<PawnVisual*> _labelled_visuals() const;
    void _on_participants();
    void _on_phase();
    void _on_caught(int target_id, int by);
    void _on_hint();
    void _on_taunted(int id);
    void _show_result();
    // Stars over dizzy seekers; in the result, the glow on every hider that was never found.
    void _update_marks();
    void _update_taunt_button();
    // Another pawn's swing: its avatar swings and its "swish" sounds where it stands.
    void _on_swung(int id);
    void _swish_at(int id);
    void _apply_bot_state(const BotState& b);
    // `late`: the round was under way before this screen heard of it.
    void _start_round(bool late);
    glm::vec3 _own_start_point() const;
    // Puts the player on its waiting slot, which a newcomer's arrival may have moved.
    void _go_to_wait_start();
    std::string _name_of(int id) const;
    void _play(const char* sound, double db = 0.0);

    // Action targeting.
    void _make_marker();
    void _update_target();
    void _set_marker_colour(glm::vec3 c);

    House* _house = nullptr;
    PlayerLocal* _me = nullptr;
    CameraRig* _cam = nullptr;
    HudApi* _hud = nullptr;
    tob::Node* _fx = nullptr;
    WorldEnv* _env = nullptr;
    std::map<int, RemotePawn*> _remotes;
    WorldBots* _bots = nullptr;
    std::optional<ActionTarget> _target;
    const tob::InputState* _input = nullptr;

    Net& _net;
    Game& _game;
    const Profile& _profile;
    Sfx* _sfx;
    // The player's preferences the camera follows (sensitivity, inverted look); none keeps its own.
    const OptionsStore* _options;
    HudFactory _make_hud;
    tob::Node* _hud_node = nullptr;
    tob::ViewCover* _cover = nullptr;
    tob::MeshInstance3D* _marker = nullptr;
    glm::vec3 _marker_colour{-1.0f};
    int _round_seen = -1;
    int _last_phase = -1;
    bool _late_start = false;
    // The waiting slot the player was last put on, while it may still stand there.
    std::optional<glm::vec3> _wait_spot;
    tob::RateLimit _hints{HINTS_PER_SECOND};
    double _me_moved_t = -100.0;
    double _t = 0.0;
};

}  // namespace game
