#!/usr/bin/env python3
"""A DX cluster on 127.0.0.1 that sends bursts when told, for timing the built program.

burst_cluster.py PORT-FILE [LINES]: listens on a port the system picks and writes it to
PORT-FILE; to its client it sends a login prompt and, after the first line the client
sends, a greeting. Each SIGUSR1 then sends LINES (500 when not given) spot lines in one
write, every line new (calls and frequencies of its own, all over 20 m and every fifth on
40 m, a call coming back every 260 lines), as the window benchmarks' bursts are.
"""
import os
import select
import signal
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "fake_cluster"))
from cluster import GREETING, log_in, spot_line  # noqa: E402

LINES = int(sys.argv[2]) if len(sys.argv) > 2 else 500
asked = 0


def burst(first):
    text = b""
    for i in range(first, first + LINES):
        khz = 7000.5 + (i * 13) % 299 if i % 5 == 4 else 14000.5 + (i * 7) % 349 + (i // 500 % 10) * 0.1
        call = "W%dA%s%s" % (i % 10, chr(ord("A") + i % 26), chr(ord("A") + i // 10 % 10))
        text += spot_line("K5DX", khz, call, "CQ TQP %d" % i)
    return text


def on_signal(*_):
    global asked
    asked += 1


def main():
    signal.signal(signal.SIGUSR1, on_signal)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    with open(sys.argv[1], "w") as f:
        f.write(str(server.getsockname()[1]))
    client, _ = server.accept()
    if not log_in(client):
        return
    client.sendall(GREETING)
    sent = 0
    while True:
        while sent < asked:
            client.sendall(burst(sent * LINES))
            sent += 1
        try:
            readable, _, _ = select.select([client], [], [], 0.05)
        except InterruptedError:
            continue
        if readable and not client.recv(1024):
            return


if __name__ == "__main__":
    main()
