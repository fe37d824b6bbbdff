/*
 * Turns a WebSocket close code back into a JoinRefusal; a code that is not WS_CLOSE_PRIVATE plus
 * FULL or OTHER_VERSION reads as NO_ANSWER.
 */
#include "engine/net/ws_client.h"
#include "engine/net/ws_frame.h"

namespace tob {

JoinRefusal ws_refusal(int close_code) {
    for (JoinRefusal why : {JoinRefusal::FULL, JoinRefusal::OTHER_VERSION})
        if (close_code == WS_CLOSE_PRIVATE + static_cast<int>(why)) return why;
    return JoinRefusal::NO_ANSWER;
}

}  // namespace tob
