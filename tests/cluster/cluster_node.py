#!/usr/bin/env python3
"""A DX cluster node for the tests, on loopback: it speaks as the node
families do (telnet option bytes, a login prompt, a banner, the node's
prompt, the answer to sh/dx, live spots, WWV and announcements) and can
misbehave in the ways real nodes do. It prints its port on the first line
of standard output, then serves one connection after another until it is
killed. What the client sends is appended, as repr() of the bytes, to the
log file given with --log."""

import argparse
import os
import socket
import sys
import time

IAC, DONT, DO, WONT, WILL = 255, 254, 253, 252, 251
ECHO, SGA, TTYPE, NAWS = 1, 3, 24, 31

HERE = os.path.dirname(os.path.abspath(__file__))


def fixture(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return [line.rstrip(b"\n") for line in f if line.strip()]


class Client:
    def __init__(self, conn, log):
        self.conn = conn
        self.log = log
        self.got = b""

    def send(self, data, byte_delay=0.0):
        if byte_delay:
            for b in data:
                self.conn.sendall(bytes([b]))
                time.sleep(byte_delay)
        else:
            self.conn.sendall(data)

    def line(self, data):
        self.send(data + b"\r\n")

    def read_some(self, timeout):
        self.conn.settimeout(timeout)
        try:
            data = self.conn.recv(4096)
        except socket.timeout:
            return None
        if data and self.log:
            with open(self.log, "ab") as f:
                f.write(repr(data).encode() + b"\n")
        return data

    def read_line(self, timeout=30.0):
        """The next line the client sends, telnet commands left out."""
        end = time.time() + timeout
        while b"\n" not in self.got:
            left = end - time.time()
            if left <= 0:
                return None
            data = self.read_some(left)
            if not data:
                return None
            self.got += data
        line, self.got = self.got.split(b"\n", 1)
        clean = bytearray()
        i = 0
        while i < len(line):
            if line[i] == IAC and i + 2 < len(line) + 1:
                i += 3
                continue
            clean.append(line[i])
            i += 1
        return bytes(clean).rstrip(b"\r")


def banner(c, call):
    c.line(b"Hello " + call + b", this is NODE-1 in Anytown running DXSpider")
    c.line(b"Cluster: 12 nodes, 40 local / 900 total users  Max users 1500  Uptime 3 12:01")
    c.line(call + b" de NODE-1  4-Jan-2027 1200Z dxspider >")


def answer_commands(c):
    """Answers sh/dx with the listing, until the client says bye or goes."""
    while True:
        line = c.read_line(timeout=3600)
        if line is None or line.strip().lower() in (b"bye", b"quit"):
            return
        if line.strip().lower().startswith(b"sh/dx"):
            for spot in fixture("listing_spots.txt"):
                c.line(spot)


def live(c):
    spots = fixture("live_spots.txt")
    for spot in spots[:3]:
        c.line(spot)
    for other in fixture("other_lines.txt")[:3]:
        c.line(other)
    # A bell some nodes append for an alert, and escape sequences in a comment
    # that would move the cursor and set the terminal's title.
    c.line(b"DX de W3LPL:     14025.0  JA1ABC       CW 599 up 2                    1234Z\x07\x07")
    c.line(b"DX de EVIL-1:    7010.0  K1ABC        \x1b[2J\x1b[H\x1b]0;owned\x07hi \x1b[31mred\x1b[0m  1000Z")
    # A line of 10 KiB: passed over whole.
    c.line(b"DX de LONG:      7010.0  K1LONG       " + b"x" * 10240 + b" 1001Z")
    for spot in spots[3:]:
        # CR LF split over two writes, as a long line arrives in several reads.
        c.send(spot[:20])
        time.sleep(0.01)
        c.send(spot[20:] + b"\r\n")


def serve(conn, scenario, log):
    c = Client(conn, log)
    if scenario in ("dxspider", "drop"):
        c.send(bytes([IAC, WILL, ECHO, IAC, DO, TTYPE, IAC, WILL, SGA, IAC, DO, NAWS]))
        c.send(b"\r\nlogin: ")
        call = c.read_line()
        if call is None:
            return
        banner(c, call)
        if scenario == "drop":
            c.line(fixture("live_spots.txt")[0])
            c.send(fixture("live_spots.txt")[1][:30])
            time.sleep(0.2)
            return
        first = c.read_line()
        if first is not None and first.lower().startswith(b"sh/dx"):
            for spot in fixture("listing_spots.txt"):
                c.line(spot)
        live(c)
        answer_commands(c)
    elif scenario == "password":
        c.send(b"Please enter your call: ")
        call = c.read_line()
        if call is None:
            return
        c.send(b"password: ")
        c.read_line(timeout=10)
    elif scenario == "refuse":
        c.send(b"Please enter your callsign:\r\n")
        call = c.read_line()
        if call is None:
            return
        c.line(b"Sorry " + call + b" is not a valid callsign")
        time.sleep(0.1)
    elif scenario == "silent":
        # Never prompts: waits for the call.
        call = c.read_line()
        if call is None:
            return
        banner(c, call)
        live(c)
        answer_commands(c)
    elif scenario == "slow":
        c.send(b"call:", byte_delay=1.0)
        call = c.read_line()
        if call is None:
            return
        c.send(b"DX de A1A: 7010.0 K1ABC 1234Z\r\n", byte_delay=1.0)
        answer_commands(c)
    elif scenario == "setpassword":
        # A banner that mentions a password, as a line: no password prompt.
        c.send(b"login: ")
        call = c.read_line()
        if call is None:
            return
        c.line(b"Hello " + call + b", this is NODE-1 running DXSpider")
        c.line(b"To protect your call, please set a password with: set/password")
        c.line(call + b" de NODE-1  4-Jan-2027 1200Z dxspider >")
        c.line(fixture("live_spots.txt")[0])
        answer_commands(c)
    elif scenario == "full":
        # Busy, not a refusal of the call: to be tried again.
        c.send(b"login: ")
        call = c.read_line()
        if call is None:
            return
        c.line(b"Hello " + call + b", this is NODE-1")
        c.line(b"Sorry, the node is full (1500 users), please try again later")
        time.sleep(0.1)
    elif scenario == "slowlogin":
        # "login: " a byte a second, then a spot with no line end before it.
        c.send(b"login: ", byte_delay=1.0)
        call = c.read_line()
        if call is None:
            return
        c.line(b"DX de W3LPL:     14025.0  JA1ABC       first after prompt             1234Z")
        answer_commands(c)
    elif scenario == "longcrlf":
        # Lines of 4095, 4096 and 4097 bytes before their CR LF: the first two are kept.
        c.send(b"login: ")
        call = c.read_line()
        if call is None:
            return
        head = b"DX de K1ZZ:      14025.0  JA1ABC       "
        for n, time_text in ((4095, b"1201Z"), (4096, b"1202Z"), (4097, b"1203Z")):
            c.line(head + b"x" * (n - len(head) - 6) + b" " + time_text)
        c.line(b"DX de K1ZZ:      7010.0  K1END        CW                     1234Z")
        answer_commands(c)
    elif scenario == "utf8":
        c.send(b"login: ")
        call = c.read_line()
        if call is None:
            return
        for word in ["Gr\u00fc\u00dfe aus K\u00f6ln", "\u041f\u0420\u0418\u0412\u0415\u0422", "73 \U0001F600", "caf\u00e9"]:
            c.line(("DX de DL1XX:     14025.0  DL2ABC       %-30s 1234Z" % word).encode())
        answer_commands(c)
    elif scenario == "opensb":
        # A subnegotiation that never ends (IAC SB without IAC SE), then spots.
        c.send(b"login: ")
        call = c.read_line()
        if call is None:
            return
        c.line(b"DX de K1ZZ:      14025.0  JA1ABC       before sb              1234Z")
        c.send(bytes([IAC, 250, 24]))
        for i in range(5):
            c.line(b"DX de K1ZZ:      14025.0  JA%dABC       after sb               1234Z" % i)
        answer_commands(c)
    elif scenario == "stdin":
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario")
    parser.add_argument("--log")
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    family = socket.AF_INET6 if ":" in args.host else socket.AF_INET
    server = socket.socket(family, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((args.host, 0))
    server.listen(4)
    print(server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        if args.log:
            with open(args.log, "ab") as f:
                f.write(b"connect\n")
        try:
            serve(conn, args.scenario, args.log)
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            conn.close()


if __name__ == "__main__":
    sys.exit(main())
