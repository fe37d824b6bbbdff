#!/usr/bin/env python3
"""Forged traffic at a game host on loopback, each flood bounded in count and time.

  halfopen SECONDS     ENet connect requests that never complete, 64 every half second
  discovery SECONDS [RATE]  1,000 sources (addresses 10.77.x.y, which must be on the loopback device)
                       asking the discovery port as fast as they can (or RATE a second in all), while a scanner asks every
                       2 s from 127.0.0.1; prints how long each scan waited for its answer

Only loopback and 10.77.0.0/16 are used, so run it in a network namespace of your own.
"""
import random
import socket
import struct
import sys
import time
import zlib

GAME_PORT, DISC_PORT = 24690, 24691
HOST = "127.0.0.1"


def connect_request(connect_id):
    # ENet's protocol header (peer 0xFFF, with a send time), the checksum, then a CONNECT command.
    header = struct.pack(">HH", 0xFFF | 0x8000, int(time.time() * 1000) & 0xFFFF)
    command = struct.pack(">BBH", 2 | 0x80, 0xFF, 1)
    body = struct.pack(">HBBIIIIIIIIII", 0, 0xFF, 0xFF, 1392, 32768, 3, 0, 0, 5000, 2, 2, connect_id, 7)
    blank = header + b"\0\0\0\0" + command + body
    return header + struct.pack(">I", zlib.crc32(blank)) + command + body


def halfopen(seconds):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setblocking(False)
    sent, end = 0, time.time() + seconds
    while time.time() < end:
        for _ in range(64):
            s.sendto(connect_request(random.getrandbits(32)), (HOST, GAME_PORT))
            sent += 1
        time.sleep(0.5)
    print(f"{sent} connect requests in {seconds:.0f} s")


def discovery(seconds, rate=0.0):
    sources = []
    for i in range(1000):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((f"10.77.{i // 250}.{i % 250 + 1}", 0))
        s.setblocking(False)
        sources.append(s)
    scanner = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    scanner.bind((HOST, 0))
    scanner.setblocking(False)
    start = time.time()
    end, next_scan, asked = start + seconds, start + 1.0, None
    sent, waits = 0, []
    chunk = 0
    while time.time() < end:
        # In small chunks, so that the scanner's query lands anywhere among the forged ones.
        if rate > 0:
            time.sleep(max(0.0, start + sent / rate - time.time()))
        for s in sources[chunk:chunk + 20]:
            try:
                s.sendto(b"ZQ?", (HOST, DISC_PORT))
                sent += 1
            except BlockingIOError:
                pass
            try:
                while True:
                    s.recv(512)
            except BlockingIOError:
                pass
        chunk = (chunk + 20) % len(sources)
        now = time.time()
        if now >= next_scan:
            if asked is not None:
                waits.append(None)
            scanner.sendto(b"ZQ?", (HOST, DISC_PORT))
            asked, next_scan = now, now + 2.0
        try:
            scanner.recv(512)
            if asked is not None:
                waits.append(time.time() - asked)
                asked = None
        except BlockingIOError:
            pass
    if asked is not None:
        waits.append(None)
    shown = ", ".join("none" if w is None else f"{w * 1000:.0f} ms" for w in waits)
    print(f"{sent} forged queries ({sent / seconds:.0f}/s) from 1000 sources; scans answered after: {shown}")


if __name__ == "__main__":
    {"halfopen": halfopen, "discovery": discovery}[sys.argv[1]](*map(float, sys.argv[2:]))
