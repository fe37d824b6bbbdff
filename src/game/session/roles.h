#pragma once
// The words of a round that every peer shares: roles, phases and the ids of bots.
#include <array>

namespace game {

inline constexpr int HIDER = 0;
inline constexpr int SEEKER = 1;

inline constexpr int WAIT = 0;
inline constexpr int HIDE = 1;
inline constexpr int SEEK = 2;
inline constexpr int RESULT = 3;

inline constexpr std::array<const char*, 4> PHASE_NAMES = {"준비", "숨는 시간", "찾는 시간", "결과"};
inline constexpr std::array<const char*, 8> BOT_NAMES = {"봇 토리", "봇 뭉치", "봇 콩이", "봇 별이",
                                                         "봇 두부", "봇 감자", "봇 호두", "봇 보리"};
inline constexpr int MAX_BOTS = static_cast<int>(BOT_NAMES.size());
inline constexpr int BOT_BASE = 1001;

}  // namespace game
