#pragma once
// The words of a round that every peer shares: roles, phases and the ids of bots.
#include <array>

namespace game {

// A participant's side in a round; fields that carry one stay ints on the wire and in records.
enum Role : int { HIDER = 0, SEEKER = 1 };

// The phases of a round, in the order they run.
enum Phase : int { WAIT = 0, HIDE = 1, SEEK = 2, RESULT = 3 };

inline constexpr std::array<const char*, 4> PHASE_NAMES = {"준비", "숨는 시간", "찾는 시간", "결과"};
inline constexpr std::array<const char*, 8> BOT_NAMES = {"봇 토리", "봇 뭉치", "봇 콩이", "봇 별이",
                                                         "봇 두부", "봇 감자", "봇 호두", "봇 보리"};
inline constexpr int MAX_BOTS = static_cast<int>(BOT_NAMES.size());
inline constexpr int BOT_BASE = 1001;

}  // namespace game
