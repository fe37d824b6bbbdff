"""A UDP relay between one game client and its host that loses and delays datagrams both ways, as a
poor wireless link would. It listens where the client joins and forwards to the host; after a quiet
start it drops each datagram with the given chance and holds the rest back for the given delay.

    python3 lossy_relay.py LISTEN_IP PORT HOST_IP LOSS DELAY_MS QUIET_SECONDS SECONDS [SEED]
"""
import heapq
import random
import select
import socket
import sys
import time

listen_ip, port, host_ip = sys.argv[1], int(sys.argv[2]), sys.argv[3]
loss, delay = float(sys.argv[4]), float(sys.argv[5]) / 1000.0
quiet, seconds = float(sys.argv[6]), float(sys.argv[7])
rng = random.Random(int(sys.argv[8]) if len(sys.argv) > 8 else 1)

client_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
client_side.bind((listen_ip, port))
host_side = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
host_side.connect((host_ip, port))

start = time.monotonic()
end = start + seconds
client = None
pending = []  # (due, order, socket, data, address)
order = 0
counts = {"passed": 0, "lost": 0}


def relay(sock, data, address):
    global order
    now = time.monotonic()
    lossy = now - start >= quiet
    if lossy and rng.random() < loss:
        counts["lost"] += 1
        return
    counts["passed"] += 1
    order += 1
    heapq.heappush(pending, (now + (delay if lossy else 0.0), order, sock, data, address))


while time.monotonic() < end:
    wait = 0.05
    if pending:
        wait = max(0.0, min(wait, pending[0][0] - time.monotonic()))
    ready, _, _ = select.select([client_side, host_side], [], [], wait)
    for sock in ready:
        data, address = sock.recvfrom(65536)
        if sock is client_side:
            client = address
            relay(host_side, data, None)
        elif client is not None:
            relay(client_side, data, client)
    now = time.monotonic()
    while pending and pending[0][0] <= now:
        _, _, sock, data, address = heapq.heappop(pending)
        try:
            if address is None:
                sock.send(data)
            else:
                sock.sendto(data, address)
        except OSError:
            pass
print("relayed %(passed)d datagrams, lost %(lost)d" % counts, flush=True)
