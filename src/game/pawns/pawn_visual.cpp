/*
 * Keeps a pawn's look in step with its form and role: below zero the avatar shows, while a prop
 * type hides it and puts that prop's model in its place. Form, role and facing are stored as well
 * as applied, so setup picks up whatever was set before it ran. Calling setup again reuses the
 * avatar and label already built.
 */
#include "game/pawns/pawn_visual.h"

#include "game/catalog/props.h"

namespace game {

void PawnVisual::setup(int ch, const std::string& pname, bool with_label) {
    if (!avatar) avatar = add<Avatar>();
    avatar->setup(ch);
    avatar->rotation.y = _yaw;
    avatar->visible = form < 0;
    if (with_label && !label) {
        label = add<tob::Label3D>();
        label->font_size = LABEL_FONT_SIZE;
        label->outline_size = LABEL_OUTLINE;
        label->pixel_size = LABEL_PIXEL_SIZE;
        label->max_view_angle = LABEL_MAX_VIEW_ANGLE;
        label->min_view_angle = LABEL_MIN_VIEW_ANGLE;
        // Names keep off the HUD's banners and off each other.
        label->keep_clear = true;
        label->no_depth_test = true;
        label->billboard = true;
        label->position = {0.0f, LABEL_HEIGHT, 0.0f};
    }
    if (label) label->text = pname;
    set_role(role);
}

void PawnVisual::set_form(int t) {
    if (t == form) return;
    form = t;
    _drop_prop();
    if (t >= 0) {
        prop = add<tob::MeshInstance3D>(props::mesh(t));
        prop->rotation.y = _yaw;
    }
    if (avatar) avatar->visible = t < 0;
    // The glow takes its shape from the form it was built for, so a change of form while revealed
    // has to build it anew.
    if (_reveal) {
        _drop(_reveal);
        _build_reveal();
    }
}

void PawnVisual::_drop_prop() {
    // _drop takes a reference to a Node3D pointer, which prop's derived type cannot bind to; a
    // copy goes in and prop is cleared by hand.
    tob::Node3D* p = prop;
    _drop(p);
    prop = nullptr;
}

void PawnVisual::_drop(tob::Node3D*& n) {
    if (!n) return;
    // Inside a tree it goes at the frame's end like any node; outside one nothing would ever free it.
    if (is_inside_tree())
        n->queue_free();
    else
        remove_child(n);
    n = nullptr;
}

void PawnVisual::set_role(int r) {
    role = r;
    if (avatar) avatar->set_tool(r == SEEKER);
    if (label) label->modulate = glm::vec4(r == SEEKER ? SEEKER_TINT : HIDER_TINT, 1.0f);
}

void PawnVisual::set_yaw(float y) {
    _yaw = y;
    if (avatar) avatar->rotation.y = y;
    if (prop) prop->rotation.y = y;
    if (_reveal) _reveal->rotation.y = y;
}

void PawnVisual::set_anim(int a) {
    if (avatar) avatar->anim = a;
}

void PawnVisual::update_label(int viewer_role) {
    if (!label) return;
    if (form < 0) {
        label->visible = true;
        label->position.y = LABEL_HEIGHT;
        label->modulate.a = 1.0f;
        return;
    }
    label->visible = viewer_role == HIDER && role == HIDER;
    label->position.y = props::size(form).y + LABEL_ABOVE_PROP;
    // set_role writes the tint at full alpha, so the fade has to be applied again after a change
    // of role.
    label->modulate.a = DISGUISED_LABEL_ALPHA;
}

}  // namespace game
