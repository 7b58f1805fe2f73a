#!/usr/bin/python3
"""Talks to the unit's PC link on a serial port, as a PC program does.

    pclink.py PORT REQUEST             sends "#REQUEST" and CR, prints the reply ("V", "S", "RSLNG", "Q" ...)
    pclink.py PORT get FILE            "#e", then rx -c receives the waypoint, route and track store into FILE
    pclink.py PORT put FILE            "#E", then sx -k sends FILE back as the store

The transfers run lrzsz on the port. The exit status is 0 when the reply came (and the transfer
succeeded), 1 otherwise.
"""

import os
import subprocess
import sys
import time

import serial

REPLY_WAIT = 5  # seconds for a reply to start and end
TRANSFER_WAIT = 300
READY_WAIT = 20


def reply(port):
    """One reply: "#ACK"/"#NAK" ended by LF CR, data ended by CR LF; what came from the first "#"
    when none ends. Bytes before it (what the port sent before the PC link took it) are dropped."""
    got = b""
    end = time.monotonic() + REPLY_WAIT
    while time.monotonic() < end:
        got += port.read(1)
        if b"#" not in got:
            got = b""
        elif got.endswith(b"\r\n") or got.endswith(b"\n\r"):
            break
    return got


def request(port, text):
    # A line end first: the unit hands the port to the PC link on "#" at the start of a line.
    port.write(b"\r#" + text.encode("latin-1") + b"\r")
    port.flush()
    return reply(port)


def transfer(port, letter, program):
    answer = request(port, letter)
    if answer != b"#ACK\n\r":
        print(f"#{letter} answered {answer!r}", file=sys.stderr)
        return 1
    # A descriptor of its own: lrzsz reads waiting, and the port's is non-blocking.
    fd = os.open(port.port, os.O_RDWR | os.O_NOCTTY)
    try:
        done = subprocess.run(program, stdin=fd, stdout=fd, timeout=TRANSFER_WAIT)
    except subprocess.TimeoutExpired:
        print(f"{program[0]} did not end within {TRANSFER_WAIT} s", file=sys.stderr)
        return 1
    finally:
        os.close(fd)
    # lrzsz flushes the terminal as it exits, which on a pseudo-terminal can lose its last answer;
    # the unit then takes the next request line as the end of its send: ask until it answers.
    end = time.monotonic() + READY_WAIT
    while request(port, "T") != b"#1234567890\r\n" and time.monotonic() < end:
        pass
    return 0 if done.returncode == 0 else 1


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4) != (argv[2] in ("get", "put")):
        print(__doc__, file=sys.stderr)
        return 2
    with serial.Serial(argv[1], 38400, timeout=0.2) as port:
        if argv[2] == "get":
            return transfer(port, "e", ["rx", "-c", argv[3]])
        if argv[2] == "put":
            return transfer(port, "E", ["sx", "-k", argv[3]])
        answer = request(port, argv[2])
        sys.stdout.write(answer.decode("latin-1").rstrip("\r\n") + "\n")
        return 0 if answer.startswith(b"#") else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
