"""Sends forged discovery replies to a scanning player from many spoofed source addresses, as fast
as it can for a while, and prints how many it sent. Raw sockets: needs root, and is meant to run in
a network namespace of its own (the spoofed sources are never routed anywhere).

    python3 forge_replies.py TARGET_IP TARGET_PORT SECONDS [SOURCES] [FIRST_SOURCE]
"""
import ipaddress
import socket
import struct
import sys
import time


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    s = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    s = (s >> 16) + (s & 0xFFFF)
    s += s >> 16
    return ~s & 0xFFFF


def datagram(src, dst, sport, dport, payload):
    udp_len = 8 + len(payload)
    pseudo = src + dst + struct.pack("!BBH", 0, socket.IPPROTO_UDP, udp_len)
    udp = struct.pack("!HHHH", sport, dport, udp_len, 0) + payload
    udp = udp[:6] + struct.pack("!H", checksum(pseudo + udp) or 0xFFFF) + udp[8:]
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + udp_len, 0, 0, 64, socket.IPPROTO_UDP, 0, src, dst)
    return ip + udp


target, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
sources = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
first = ipaddress.IPv4Address(sys.argv[5] if len(sys.argv) > 5 else "10.80.0.1")
dst = socket.inet_aton(target)
packets = [
    datagram((first + i).packed, dst, 24691, port, ("ZQ!|가짜 방 %d|%d" % (i, i % 16)).encode())
    for i in range(sources)
]
sock = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
end = time.monotonic() + seconds
sent = 0
while time.monotonic() < end:
    for p in packets:
        try:
            sock.sendto(p, (target, 0))
            sent += 1
        except OSError:
            time.sleep(0.001)
print("sent %d forged replies from %d sources in %.0f s" % (sent, sources, seconds), flush=True)
