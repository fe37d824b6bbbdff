#!/usr/bin/env python3
"""Hostile and honest traffic against a host's web port on loopback; prints one line per finding.

Usage: web_probe.py PORT
"""
import socket
import struct
import sys
import time

PORT = int(sys.argv[1])


def connect():
    s = socket.create_connection(("127.0.0.1", PORT), timeout=5)
    return s


def read_all(s):
    """Everything until the host closes (or falls silent for the time-out)."""
    got = b""
    try:
        while True:
            part = s.recv(65536)
            if not part:
                break
            got += part
    except (socket.timeout, ConnectionResetError):
        pass
    return got


def exchange(data):
    """Sends `data`; the bytes the host answered."""
    s = connect()
    s.sendall(data)
    got = read_all(s)
    s.close()
    return got


def status(answer):
    line = answer.split(b"\r\n", 1)[0].decode("latin-1")
    parts = line.split(" ")
    return parts[1] if len(parts) > 1 else "none"


def upgrade(s):
    s.sendall(b"GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              b"Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
    head = b""
    while b"\r\n\r\n" not in head:
        part = s.recv(4096)
        if not part:
            break
        head += part
    return head


def close_code(s):
    """The close code of the first close frame the host sends, or "none"."""
    data = read_all(s)
    while len(data) >= 2:
        op, n = data[0] & 0x0F, data[1] & 0x7F
        if op == 8 and n >= 2:
            return struct.unpack(">H", data[2:4])[0]
        data = data[2 + n:]
    return "none"


# Hundreds of sockets that connect and then say nothing, or half a request line.
idle = []
for i in range(200):
    s = connect()
    if i % 2:
        s.sendall(b"GET / HT")
    idle.append(s)
print("half-open", len(idle))

for target in ["/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc/passwd", "//etc/passwd",
               "/font/../../etc/passwd", "/font%00.html"]:
    answer = exchange(b"GET " + target.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")
    leaked = b"root:" in answer
    print("traversal", target, status(answer), "leaked" if leaked else "kept")
print("oversize-head", status(exchange(b"GET / HTTP/1.1\r\nCookie: " + b"c" * 20000 + b"\r\n\r\n")))
print("oversize-line", status(exchange(b"GET /" + b"a" * 5000 + b" HTTP/1.1\r\n\r\n")))
print("post", status(exchange(b"POST /font HTTP/1.1\r\nContent-Length: 0\r\n\r\n")))

for name, frame in [("oversize-frame", b"\x82\xff" + struct.pack(">Q", 1 << 30) + b"\x01\x02\x03\x04"),
                    ("unmasked-frame", b"\x82\x04\x00\x00\x00\x00"),
                    ("bad-opcode", b"\x83\x80\x01\x02\x03\x04")]:
    s = connect()
    head = upgrade(s)
    s.sendall(frame)
    print(name, status(head), close_code(s))
    s.close()

# The honest browser, while every idle socket is still open.
started = time.monotonic()
font = exchange(b"GET /font HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n")
print("honest-font", status(font), "gzip" if b"Content-Encoding: gzip" in font else "plain", len(font),
      "%.2fs" % (time.monotonic() - started))
s = connect()
print("honest-upgrade", status(upgrade(s)))
s.close()
for s in idle:
    s.close()
