/*
 * Hands out client ids by drawing at random and redrawing on a collision with an id still held.
 */
#include "engine/net/peer_seats.h"

#include "engine/core/rng.h"
#include "engine/net/transport.h"

namespace tob {

int PeerSeats::take() {
    if (full()) return 0;
    int id;
    do {
        id = static_cast<int>(global_rng().randi_range(PEER_ID_MIN, PEER_ID_MAX));
    } while (_taken.contains(id));
    _taken.insert(id);
    return id;
}

}  // namespace tob
