"""Asks a host on loopback for its discovery reply every half second for a while and prints
each answer on a line of its own; used to show that a host keeps answering while it is flooded.

    python3 discovery_probe.py SECONDS [PORT]
"""
import socket
import sys
import time

seconds = float(sys.argv[1])
port = int(sys.argv[2]) if len(sys.argv) > 2 else 24691
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.settimeout(0.5)
end = time.monotonic() + seconds
while time.monotonic() < end:
    sock.sendto(b"ZQ?", ("127.0.0.1", port))
    try:
        data, _ = sock.recvfrom(2048)
        print(data.decode("utf-8", "replace"), flush=True)
        time.sleep(0.5)
    except socket.timeout:
        print("(no answer)", flush=True)
