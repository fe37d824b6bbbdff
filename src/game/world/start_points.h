#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace game {

class Game;
class House;

// Where a participant stands when a round or the waiting phase begins. Every peer works it out
// from what they all share (the level, the props, the participants and their roles): the k-th
// participant of a role, by peer id, takes that role's slot k. An id that is not a participant
// (a host that only watches) takes the slot after the last.
glm::vec3 round_start_point(const House& house, const Game& game, int id);
glm::vec3 wait_start_point(const House& house, const Game& game, int id);
// Where a participant stands who begins a round already under way (it joined during it): a late
// slot of its role, clear of everybody's start slot whoever began the round. The n-th participant
// of the table takes late slot n, so joiners who come one after another stand apart too.
glm::vec3 late_start_point(const House& house, const Game& game, int id);
// Where everybody but `id` starts a round or waits: the pawns a first view should not look through.
std::vector<glm::vec3> round_start_others(const House& house, const Game& game, int id);
std::vector<glm::vec3> wait_start_others(const House& house, const Game& game, int id);

}  // namespace game
