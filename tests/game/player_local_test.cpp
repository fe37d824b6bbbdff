/*
 * Drives the locally controlled player with input events, key states and fixed ticks, on a real
 * collision world and a hosting Net and Game. A fake world supplies the target that an action
 * would hit and records the messages, wrong guesses and poofs that come back. Tests set the phase
 * and role first, then the target, then queue input and tick, because a queued press is acted on
 * in the next step. Nothing calls host_begin here, so phases and participants are written straight
 * into the round. The last tests add a second peer to see what goes out over the network.
 */
#include "game/pawns/player_local.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/collision_body.h"
#include "engine/physics/collision_world.h"
#include "engine/platform/keys.h"
#include "game/angles.h"
#include "game/catalog/props.h"
#include "game/pawns/avatar.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "peers.h"
#include "support/round_stage.h"

using namespace game;

namespace {

// Equal to the default step of Peers, so 60 ticks make one second.
constexpr double TICK = 1.0 / 60.0;

// Records what the controller asks of the world and offers a target chosen by the test.
struct FakeWorld : PlayerWorld {
    // Handed out as it is, whatever the player's role or distance; empty means nothing is in
    // reach.
    std::optional<ActionTarget> target;
    struct Message {
        std::string text;
        glm::vec3 colour;
        double dur;
    };
    std::vector<Message> messages;
    std::vector<ActionTarget> wrong;
    std::vector<glm::vec3> poofs;
    // Over the slab, but away from the spots where tests place the player, so a return to it
    // cannot be mistaken for staying put.
    glm::vec3 start_at{-40, 0.3f, -40};

    std::optional<ActionTarget> action_target() const override { return target; }
    void show_message(const std::string& text, glm::vec3 colour, double dur) override {
        messages.push_back({text, colour, dur});
    }
    void wrong_guess(const ActionTarget& t) override { wrong.push_back(t); }
    void poof(glm::vec3 pos, glm::vec3) override { poofs.push_back(pos); }
    glm::vec3 start_point() const override { return start_at; }
    // A successful disguise adds two, its message and its poof. Zero means the world was never
    // asked for anything.
    size_t calls() const { return messages.size() + wrong.size() + poofs.size(); }
};

ActionTarget prop_target(int type) {
    ActionTarget t;
    t.kind = ActionTarget::Kind::Prop;
    t.type = type;
    t.radius = props::radius(type);
    return t;
}

struct PlayerLocalTest : ::testing::Test {
    testpeers::Peers peers;
    // Initialised from peers, so it must stay declared after it. As the host this peer has id 1,
    // which the tests use for it in participants and signals.
    testpeers::Peer& me = peers.add("나", 3);
    tob::CollisionWorld world;
    FakeWorld fake;
    CameraRig* cam = nullptr;
    PlayerLocal* player = nullptr;

    PlayerLocalTest() {
        // Only EXPECT works here: gtest's fatal assertions return a value and do not compile in a
        // constructor.
        EXPECT_EQ(me.net->host_game(), "");
        // A slab on the prop layer, its top at y = 0, from x = -100 to the ledge at x = 0.
        peers.tree.root()->add<tob::StaticBody3D>(world,
                                                  tob::CollisionShape::box({100, 2, 200}, {-50, -1, 0}), 1u);
        player = peers.tree.root()->add<PlayerLocal>(world, fake, *me.net, *me.game, *me.profile, nullptr);
        cam = peers.tree.root()->add<CameraRig>(&world);
        // Player and camera point at each other: the camera follows the player, and the player
        // steers by the camera's yaw and sets its height when the form changes.
        cam->target = player;
        player->cam = cam;
        // Starts half a unit above the slab; settle() gives it 30 ticks to land, so tests begin on
        // the floor.
        player->teleport({-30, 0.5f, 0});
        settle();
    }
    void settle() {
        for (int i = 0; i < 30; ++i) peers.step(TICK);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) peers.step(TICK);
    }
    // Queues the press and runs exactly one tick, so the checks that follow see the result of that
    // tick.
    void press_f() {
        tob::InputEvent e;
        e.type = tob::InputEvent::Type::KeyDown;
        e.scancode = tob::key::F;
        player->handle_event(e);
        peers.step(TICK);
    }
    void seek_phase() {
        RoundStage::round(*me.game).phase = SEEK;
        // An end 1000 seconds ahead keeps the phase from running out during a test.
        RoundStage::round(*me.game).phase_end = me.net->server_time() + 1000;
    }
};

}  // namespace

TEST_F(PlayerLocalTest, ASecondPressWithinTheCooldownDoesNothing) {
    fake.target = prop_target(props::CHAIR);
    press_f();
    ASSERT_EQ(player->form, props::CHAIR);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "의자로 변신!");
    EXPECT_EQ(fake.poofs.size(), 1u);
    ticks(40);  // about 0.68 s
    fake.target = prop_target(props::BOX);
    press_f();
    EXPECT_EQ(player->form, props::CHAIR);
    EXPECT_EQ(fake.calls(), 2u);
    // The ignored press came 41 ticks after the first one, and the next comes 52 ticks after it,
    // about 0.87 s. Had the ignored press restarted the cooldown, this one, only 11 ticks later,
    // would fail too.
    ticks(10);
    press_f();
    EXPECT_EQ(player->form, props::BOX);
}

TEST_F(PlayerLocalTest, AHiderWithoutATargetIsToldToGoCloser) {
    press_f();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "물건 가까이 가서 눌러요!");
    EXPECT_EQ(fake.messages[0].colour, glm::vec3(1, 1, 0.7f));
    EXPECT_DOUBLE_EQ(fake.messages[0].dur, 1.5);
    EXPECT_EQ(player->form, -1);
}

TEST_F(PlayerLocalTest, AFrozenSeekerNeitherActsNorStartsTheCooldown) {
    // The phase has to be set before start_round, which decides from role and phase whether to
    // freeze the player.
    RoundStage::round(*me.game).phase = HIDE;
    player->start_round(SEEKER, {-30, 0.5f, 0});
    ASSERT_TRUE(player->frozen);
    fake.target = prop_target(props::CHAIR);
    press_f();
    EXPECT_EQ(fake.calls(), 0u);
    EXPECT_LE(player->cooldown(), 0.0);
    EXPECT_EQ(player->visual->avatar->swing_left(), 0.0);
    // Nor does the queued press fire once the freeze lifts.
    player->frozen = false;
    seek_phase();
    ticks(1);
    EXPECT_EQ(fake.calls(), 0u);
}

// An empty swing costs the cooldown but is no wrong guess, so the world hears nothing of it.
TEST_F(PlayerLocalTest, ASeekerSwingingAtNothingOnlySwings) {
    seek_phase();
    player->set_role(SEEKER);
    press_f();
    EXPECT_GT(player->visual->avatar->swing_left(), 0.0);
    EXPECT_EQ(fake.calls(), 0u);
    EXPECT_GT(player->cooldown(), 0.0);
}

// Unlike a frozen seeker's press, this one does start the cooldown, though there is a target and
// nothing comes of it.
TEST_F(PlayerLocalTest, ASeekerOutsideSeekSpendsTheCooldownWithoutSwinging) {
    RoundStage::round(*me.game).phase = RESULT;
    player->set_role(SEEKER);
    fake.target = prop_target(props::CHAIR);
    press_f();
    EXPECT_EQ(player->visual->avatar->swing_left(), 0.0);
    EXPECT_EQ(fake.calls(), 0u);
    EXPECT_GT(player->cooldown(), 0.0);
}

TEST_F(PlayerLocalTest, ASeekerOnARealPropGuessesWrong) {
    seek_phase();
    player->set_role(SEEKER);
    fake.target = prop_target(props::LAMP);
    press_f();
    ASSERT_EQ(fake.wrong.size(), 1u);
    EXPECT_EQ(fake.wrong[0].type, props::LAMP);
}

TEST_F(PlayerLocalTest, ASeekerOnAHiderClaimsTheCatch) {
    RoundStage::round(*me.game).participants[1] = Participant{"나", 3, false, SEEKER, 0};
    RoundStage::round(*me.game).participants[5] = Participant{"친구", 0, false, HIDER, 0};
    seek_phase();
    player->set_role(SEEKER);
    ActionTarget t;
    t.kind = ActionTarget::Kind::Pawn;
    t.id = 5;
    fake.target = t;
    int caught = 0;
    // Counts only a catch of 5 by 1, so a total of one rules out both a repeated catch and swapped
    // ids.
    me.game->caught.connect([&](int target, int by) { caught += target == 5 && by == 1; });
    // The host judges by where it knows both to stand.
    me.game->report_position(1, player->position);
    me.game->report_position(5, player->position + glm::vec3(2.0f, 0.0f, 0.0f));
    press_f();
    // Gives the claim time to be judged and reported back.
    ticks(2);
    EXPECT_EQ(caught, 1);
    // A caught hider turns into a seeker.
    EXPECT_EQ(RoundStage::round(*me.game).participants[5].role, SEEKER);
    EXPECT_TRUE(fake.wrong.empty());
}

// A miss leaves the seeker dizzy: it walks at half its pace and a press does nothing at all.
TEST_F(PlayerLocalTest, ADizzySeekerWalksAtHalfSpeedAndCannotSwing) {
    RoundStage::round(*me.game).participants[1] = Participant{"나", 3, false, SEEKER, 0};
    RoundStage::round(*me.game).participants[5] = Participant{"친구", 0, false, HIDER, 0};
    seek_phase();
    player->set_role(SEEKER);
    // Distance over the ground in 30 ticks, half a second, divided by that time. Height is left
    // out, and the keys are released afterwards so the player does not walk on between
    // measurements.
    auto speed = [&] {
        const glm::vec3 from = player->position;
        player->key_move = {0.0f, 1.0f};
        ticks(30);
        player->key_move = {0.0f, 0.0f};
        return glm::length(glm::vec2(player->position.x - from.x, player->position.z - from.z)) /
               (30.0f * TICK);
    };
    EXPECT_NEAR(speed(), PlayerLocal::WALK_SPEED, 0.3f) << "clear-headed";
    fake.target = prop_target(props::LAMP);
    press_f();
    ASSERT_EQ(fake.wrong.size(), 1u);
    ASSERT_NEAR(me.game->dizzy_left(1), DIZZY_TIME, 0.05) << "the host judged a miss";
    EXPECT_NEAR(speed(), PlayerLocal::WALK_SPEED * DIZZY_SPEED, 0.3f) << "dizzy";
    ticks(40);  // the cooldown is over, the dizziness is not
    ASSERT_LE(player->cooldown(), 0.0);
    ASSERT_EQ(player->visual->avatar->swing_left(), 0.0);
    press_f();
    EXPECT_EQ(player->visual->avatar->swing_left(), 0.0);
    EXPECT_EQ(fake.wrong.size(), 1u);
    EXPECT_LE(player->cooldown(), 0.0) << "not even the cooldown starts";
    // Counted from well after the miss, so the ticks already run make up for the fraction that the
    // cast to int drops.
    ticks(int(DIZZY_TIME / TICK));
    EXPECT_EQ(me.game->dizzy_left(1), 0.0);
    EXPECT_NEAR(speed(), PlayerLocal::WALK_SPEED, 0.3f) << "clear-headed again";
    press_f();
    EXPECT_GT(player->visual->avatar->swing_left(), 0.0);
}

// T on the keyboard and Y on a pad whistle, for a hider while the seekers seek.
TEST_F(PlayerLocalTest, THiderWhistlesWithTOrThePadsY) {
    RoundStage::round(*me.game).participants[1] = Participant{"나", 3, false, HIDER, 0};
    RoundStage::round(*me.game).participants[5] = Participant{"친구", 0, false, SEEKER, 0};
    int whistles = 0;
    // Counts whistles by this player only, whoever else might whistle.
    me.game->taunted.connect([&](int id) { whistles += id == 1; });
    // Both key and pad button are filled in each time, and the type decides which one counts. The
    // A given with the T key is only a filler.
    auto press = [&](tob::InputEvent::Type type, tob::Scancode key, tob::PadButton pad) {
        tob::InputEvent e;
        e.type = type;
        e.scancode = key;
        e.pad_button = pad;
        player->handle_event(e);
        peers.step(TICK);
    };
    const auto t_key = [&] { press(tob::InputEvent::Type::KeyDown, tob::key::T, tob::PadButton::A); };
    const auto pad_y = [&] { press(tob::InputEvent::Type::PadDown, 0, tob::PadButton::Y); };
    RoundStage::round(*me.game).phase = HIDE;
    t_key();
    EXPECT_EQ(whistles, 0) << "not while the hiders hide";
    seek_phase();
    EXPECT_TRUE(player->can_taunt());
    t_key();
    EXPECT_EQ(whistles, 1);
    EXPECT_EQ(me.game->round().participants.find(1)->score, TAUNT_POINTS);
    EXPECT_FALSE(player->can_taunt());
    // About 5 s after the first whistle is too soon, while about 10.1 s is enough. The refused
    // press in between must not start the wait anew, or the next one would fail as well.
    ticks(int(5.0 / TICK));
    pad_y();
    EXPECT_EQ(whistles, 1) << "too soon";
    ticks(int(5.1 / TICK));
    pad_y();
    EXPECT_EQ(whistles, 2);
    player->set_role(SEEKER);
    // Waits out the gap between whistles, so that the role alone can be the reason for silence.
    ticks(int(10.1 / TICK));
    t_key();
    EXPECT_EQ(whistles, 2) << "a seeker has nothing to whistle for";
}

TEST_F(PlayerLocalTest, ATouchTapQueuesTheAction) {
    bool tap = true;
    // Gives true once and false from then on, like a button whose tap is used up when read. The
    // hint for a missing target shows that the action ran.
    player->take_action = [&] { return std::exchange(tap, false); };
    ticks(1);
    EXPECT_EQ(fake.messages.size(), 1u);
}

TEST_F(PlayerLocalTest, EmulatedClicksAndKeyRepeatsDoNotAct) {
    tob::InputEvent click;
    click.type = tob::InputEvent::Type::MouseDown;
    click.button = tob::PointerButton::Left;
    // The same click is sent again below with this flag off and does act, so the flag alone is
    // what stops it here.
    click.from_touch = true;
    player->handle_event(click);
    tob::InputEvent repeat;
    repeat.type = tob::InputEvent::Type::KeyDown;
    repeat.scancode = tob::key::F;
    // Without this check a held F would act again and again.
    repeat.repeat = true;
    player->handle_event(repeat);
    ticks(1);
    EXPECT_EQ(fake.calls(), 0u);
    click.from_touch = false;
    player->handle_event(click);
    ticks(1);
    EXPECT_EQ(fake.calls(), 1u);
}

TEST_F(PlayerLocalTest, DiagonalsWalkAtWalkSpeedRelativeToTheCamera) {
    struct Case {
        float cam_yaw;
        tob::Scancode keys[2];
        // At camera yaw 0, forward is -z and right is +x; at a quarter turn forward becomes -x and
        // left becomes +z.
        glm::vec2 dir;  // expected (x, z)
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {0.0f, {tob::key::W, tob::key::D}, {h, -h}},
        {0.0f, {tob::key::DOWN, 0}, {0, 1}},
        {PI / 2, {tob::key::W, 0}, {-1, 0}},
        {PI / 2, {tob::key::A, tob::key::LEFT}, {0, 1}},  // both left keys count once
    };
    for (const Case& c : cases) {
        player->teleport({-30, 0.5f, 0});
        settle();
        cam->yaw = c.cam_yaw;
        tob::InputState in;
        // A zero fills the unused second slot and is skipped.
        for (auto k : c.keys)
            if (k) in.keys[k] = true;
        player->poll_keys(in);
        ticks(3);
        glm::vec2 v{player->velocity.x, player->velocity.z};
        EXPECT_NEAR(glm::length(v), PlayerLocal::WALK_SPEED, 1e-3f) << c.cam_yaw;
        // Dividing by the walking speed of 16 leaves a unit direction. W and D at yaw 0 give about
        // 11.3 along x and -11.3 along z, not 16 on each axis.
        EXPECT_NEAR(v.x / 16, c.dir.x, 1e-3f) << c.cam_yaw;
        EXPECT_NEAR(v.y / 16, c.dir.y, 1e-3f) << c.cam_yaw;
        EXPECT_EQ(player->anim(), Avatar::WALK);
        // Releases the keys, or the player would walk off while settling for the next case.
        player->poll_keys(tob::InputState{});
    }
}

TEST_F(PlayerLocalTest, TheJoystickAddsToTheKeysAndAHalfPushWalksAtHalfSpeed) {
    glm::vec2 joy{0.0f, -0.5f};  // pushed half way up
    player->joy_vec = [&] { return joy; };
    // The stick's y points down, so -0.5 becomes 0.5 forward. Adding a full push to the right
    // gives a length of about 1.12, which is cut to 1.
    EXPECT_NEAR(player->movement().y, 0.5f, 1e-6f);
    player->key_move = {1, 0};
    EXPECT_NEAR(glm::length(player->movement()), 1.0f, 1e-6f);
}

TEST_F(PlayerLocalTest, AJumpIsTakenWithinTheGroundGraceAfterALedge) {
    for (double late : {0.05, 0.2}) {
        player->teleport({-3, 0.5f, 0});
        settle();
        ASSERT_TRUE(player->is_on_floor());
        player->key_move = {1, 0};  // camera yaw 0: right is +x, over the ledge at x = 0
        // Stops the loop after 120 ticks if the player never leaves the floor; the assertion below
        // then reports it.
        int guard = 0;
        while (player->is_on_floor() && guard++ < 120) ticks(1);
        ASSERT_FALSE(player->is_on_floor());
        player->key_move = {0, 0};
        // The jump's own tick completes the delay: 0.05 s is 3 ticks, so 2 pass first, and 0.2 s
        // is 12, so 11 pass. Rounding keeps a quotient just under a whole number from losing a
        // tick.
        ticks(int(std::lround(late / TICK)) - 1);
        player->jump_key = true;
        ticks(1);
        player->jump_key = false;
        if (late < PlayerLocal::GROUND_GRACE) {
            EXPECT_GT(player->velocity.y, 0.0f) << late;
        } else {
            EXPECT_LT(player->velocity.y, 0.0f) << late;
        }
    }
}

TEST_F(PlayerLocalTest, AJumpRisesAboutFiveUnitsAndHoldingItJumpsAgainOnLanding) {
    const float ground = player->position.y;
    player->jump_key = true;
    float top = ground;
    int landings = 0;
    bool was_up = false;
    for (int i = 0; i < 120; ++i) {
        ticks(1);
        top = std::max(top, player->position.y);
        // Compares with the state of the tick before, so was_up may be updated only after this
        // line. A landing counts once, on the change from air to floor.
        if (was_up && player->is_on_floor()) ++landings;
        was_up = !player->is_on_floor();
        if (was_up) {
            EXPECT_TRUE(player->anim() == Avatar::JUMP || player->anim() == Avatar::FALL);
        }
    }
    // Fixed ticks rise half a tick's step above the continuous 5.16.
    EXPECT_NEAR(top - ground, 5.2f, 0.4f);
    EXPECT_GE(landings, 2);
}

TEST_F(PlayerLocalTest, TheCapsuleAndCameraFollowTheForm) {
    struct Case {
        int form;
        float radius, height, cam;
    };
    const Case cases[] = {
        {-1, 0.9f, 5.0f, 4.2f},
        {props::SURFBOARD, 0.6f, 7.2f, 5.4f},
        {props::BOX, 1.5f, 3.1f, 2.25f},
    };
    for (const Case& c : cases) {
        player->set_form(c.form);
        EXPECT_FLOAT_EQ(player->shape().radius, c.radius) << c.form;
        EXPECT_FLOAT_EQ(player->shape().height, c.height) << c.form;
        // Half the height as offset keeps the capsule's bottom at the player's origin: a 7.2 tall
        // shape is centred at 3.6.
        EXPECT_FLOAT_EQ(player->shape().offset.y, c.height / 2) << c.form;
        EXPECT_FLOAT_EQ(cam->height, c.cam) << c.form;
    }
}

TEST_F(PlayerLocalTest, ACaughtDisguisedHiderIsBackInTheAvatarCapsule) {
    player->set_form(props::BOX);
    // The role change alone has to undo the disguise in the player, its visual, the capsule and
    // the camera. If one were missed, an avatar would walk about with a box's collision shape.
    player->set_role(SEEKER);
    EXPECT_EQ(player->form, -1);
    EXPECT_EQ(player->visual->form, -1);
    EXPECT_FLOAT_EQ(player->shape().radius, 0.9f);
    EXPECT_FLOAT_EQ(player->shape().height, 5.0f);
    EXPECT_FLOAT_EQ(cam->height, 4.2f);
}

TEST_F(PlayerLocalTest, RoundStartFacesAndFreezesByRoleAndPhase) {
    struct Case {
        int phase, role;
        bool frozen;
        float yaw;
    };
    const Case cases[] = {{HIDE, SEEKER, true, PI},
                          {SEEK, SEEKER, false, PI},
                          {HIDE, HIDER, false, 0},
                          {SEEK, HIDER, false, 0}};
    for (const Case& c : cases) {
        RoundStage::round(*me.game).phase = Phase(c.phase);
        // Disguised before each start, to show that start_round clears the form.
        player->set_form(props::BOX);
        player->start_round(c.role, {-20, 0.5f, 3});
        EXPECT_EQ(player->frozen, c.frozen);
        EXPECT_EQ(player->form, -1);
        EXPECT_FLOAT_EQ(player->yaw(), c.yaw);
        EXPECT_FLOAT_EQ(cam->yaw, c.yaw);
        // Exact equality holds because no tick has run since the player was placed.
        EXPECT_EQ(player->position, glm::vec3(-20, 0.5f, 3));
    }
}

TEST_F(PlayerLocalTest, AFrozenPlayerStandsIdleButStillFalls) {
    RoundStage::round(*me.game).phase = HIDE;
    player->start_round(SEEKER, {-30, 10, 0});
    // Walking and jumping are both held for the whole second, so standing still shows that the
    // freeze blocks them while gravity goes on working.
    player->key_move = {0, 1};
    player->jump_key = true;
    ticks(60);
    EXPECT_NEAR(player->position.x, -30.0f, 1e-3f);
    EXPECT_TRUE(player->is_on_floor());
    EXPECT_LT(player->position.y, 0.1f);
    EXPECT_EQ(player->anim(), Avatar::IDLE);
    EXPECT_FLOAT_EQ(player->yaw(), PI);
}

TEST_F(PlayerLocalTest, FallingOutPutsThePlayerBackAtItsStartPoint) {
    player->set_role(SEEKER);
    player->teleport({20, 0.5f, 0});  // beyond the ledge: nothing below
    // Stops in the very tick that puts the player back, before gravity moves it again, so the
    // exact comparison works. The guard gives up after 600 ticks, ten seconds.
    int guard = 0;
    while (player->position != fake.start_at && guard++ < 600) ticks(1);
    EXPECT_EQ(player->position, fake.start_at);
    EXPECT_EQ(player->velocity, glm::vec3(0.0f));
    // A step of zero length lets the camera catch up with the new position without moving the
    // player.
    peers.step(0.0);
    EXPECT_EQ(cam->position, fake.start_at + glm::vec3(0, cam->height, 0));
    EXPECT_EQ(player->role, SEEKER);
}

TEST_F(PlayerLocalTest, StatesGoOutTwentyTimesASecondAndANewFormAtOnce) {
    testpeers::Peer& friend_ = peers.join("친구");
    // Joining takes some steps; states can be counted only once the friend is online.
    peers.run(1.0);
    ASSERT_TRUE(friend_.net->online);
    std::vector<int> forms;
    friend_.net->state_received.connect([&](int id, const PawnState& s) {
        if (id == 1) forms.push_back(s.form);
    });
    peers.run(1.0);
    // Twenty a second is one state every third tick; one more or less depends on where the second
    // begins.
    EXPECT_NEAR(double(forms.size()), 20.0, 1.0);
    fake.target = prop_target(props::BOX);
    forms.clear();
    ticks(1);  // just after a send
    press_f();
    // One more tick for the state to arrive at the friend.
    ticks(1);
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.back(), props::BOX);
}

// A disguised hider turns its disguise in place to the next eighth of a turn, by R, the pad's
// right stick click or the touch turn button, and the other peers hear of it at once; undisguised,
// frozen or seeking, nothing turns.
TEST_F(PlayerLocalTest, ADisguiseTurnsInPlaceByEighthsAndThePeersSeeIt) {
    testpeers::Peer& friend_ = peers.join("친구");
    peers.run(1.0);
    ASSERT_TRUE(friend_.net->online);
    std::vector<float> yaws;
    friend_.net->state_received.connect([&](int id, const PawnState& s) {
        if (id == 1) yaws.push_back(s.yaw);
    });
    auto key = [](tob::Scancode k, bool repeat = false) {
        tob::InputEvent e;
        e.type = tob::InputEvent::Type::KeyDown;
        e.scancode = k;
        e.repeat = repeat;
        return e;
    };
    // Yaw counted in turn steps, so a whole number means it is lined up with an eighth.
    auto eighths = [](float yaw) { return yaw / PlayerLocal::TURN_STEP; };

    // Pressed without a disguise, so it must have no effect, then or later.
    player->handle_event(key(tob::key::R));
    ticks(1);
    EXPECT_FALSE(player->can_turn());
    const float undisguised = player->yaw();

    // Walked a little askew, then still.
    player->set_form(props::CHAIR);
    player->key_move = {0.3f, 1.0f};
    ticks(10);
    player->key_move = {0.0f, 0.0f};
    ticks(1);
    const float askew = player->yaw();
    ASSERT_NE(undisguised, askew);
    // Starting away from a whole step matters: the first turn is then a partial one, which shows
    // that it goes to the next eighth and does not simply add a step.
    ASSERT_GT(std::abs(eighths(askew) - std::round(eighths(askew))), 0.05f);

    ticks(1);  // just after a send
    yaws.clear();
    player->handle_event(key(tob::key::R));
    ticks(1);
    const float first = player->yaw();
    EXPECT_NEAR(eighths(first), std::round(eighths(first)), 1e-4f);
    // The turn goes upwards and covers at most one step: from 1.4 steps it ends at 2, a turn of
    // 0.6. wrap_angle keeps the difference right across the jump at half a turn.
    EXPECT_GT(wrap_angle(first - askew), 0.0f);
    EXPECT_LE(wrap_angle(first - askew), PlayerLocal::TURN_STEP + 1e-4f);
    EXPECT_FLOAT_EQ(player->visual->yaw(), first);
    // Sent in the tick of the turn, not a state interval later.
    peers.run(0.02);
    ASSERT_FALSE(yaws.empty());
    EXPECT_NEAR(wrap_angle(yaws.front() - first), 0.0f, 1e-4f);

    float at = first;
    // Once lined up, each further turn is exactly one step. The new yaw is remembered for the next
    // check.
    auto turned_once = [&] {
        ticks(1);
        const bool once = std::abs(wrap_angle(player->yaw() - at - PlayerLocal::TURN_STEP)) < 1e-4f;
        at = player->yaw();
        return once;
    };
    tob::InputEvent stick;
    stick.type = tob::InputEvent::Type::PadDown;
    stick.pad_button = tob::PadButton::RightStick;
    player->handle_event(stick);
    EXPECT_TRUE(turned_once());
    bool tap = true;
    player->take_turn = [&] { return std::exchange(tap, false); };
    EXPECT_TRUE(turned_once());
    player->handle_event(key(tob::key::R, true));  // a key repeat
    ticks(1);
    EXPECT_FLOAT_EQ(player->yaw(), at);
    // Still disguised, so the freeze alone must stop this turn.
    player->frozen = true;
    player->handle_event(key(tob::key::R));
    ticks(1);
    EXPECT_FLOAT_EQ(player->yaw(), at);
}
