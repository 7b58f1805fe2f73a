#!/usr/bin/python3
"""Plays a factory test station on the unit's serial port, as the factory's station does.

    inlinestation.py PORT wake                 "?" at a line start; prints the lines up to "Unit Ready for Test--"
    inlinestation.py PORT [--follow S] FRAME...  sends "#FRAME" and CR for each, prints each reply line

A reply is the line after "Command received--processing" (an empty line for an empty reply). With
--follow the lines the unit sends for S seconds after the last reply are printed too (the prompts of
the keypad walk, the sonar result). The exit status is 0 when every reply came, 1 otherwise.
"""

import sys
import time

import serial

REPLY_WAIT = 30  # seconds; a test may take a while (the Bluetooth echo, a sensor's duration)
ACK = b"Command received--processing\r\n"


def lines(port, until, wait):
    """Lines as they come, until one for which until() holds or wait seconds pass."""
    got, end = b"", time.monotonic() + wait
    while time.monotonic() < end:
        got += port.read(1)
        if got.endswith(b"\r\n"):
            line = got[:-2].decode("latin-1")
            got = b""
            yield line
            if until(line):
                return


def wake(port):
    port.write(b"\r\n?\r\n")
    port.flush()
    seen = False
    for line in lines(port, lambda l: l.startswith("Unit Ready for Test--"), REPLY_WAIT):
        if not seen and line == "#NAK":
            # A refusal; a unit whose port another task holds says so on the next line.
            for why in lines(port, lambda l: True, 1):
                print(why, file=sys.stderr)
            print("the unit refused the wake-up (#NAK): it has left the factory, or another task held the "
                  "port (wake it again once the NMEA task has released it)", file=sys.stderr)
            return 1
        seen = seen or line == "#ACK"
        if seen:
            print(line)
            if line.startswith("Unit Ready for Test--"):
                return 0
    if not seen:
        print(f"no answer to the wake-up in {REPLY_WAIT} s: the unit did not take the port", file=sys.stderr)
    else:
        print(f"the takeover did not end with \"Unit Ready for Test--\" in {REPLY_WAIT} s", file=sys.stderr)
    return 1


def frame(port, text):
    port.write(b"#" + text.encode("latin-1") + b"\r")
    port.flush()
    acked = False
    for line in lines(port, lambda l: False, REPLY_WAIT):
        if acked:
            print(line)
            return True
        acked = line + "\r\n" == ACK.decode()
    return False


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    follow = 0.0
    args = argv[2:]
    if args[0] == "--follow":
        follow, args = float(args[1]), args[2:]
    with serial.Serial(argv[1], 38400, timeout=0.2) as port:
        if args == ["wake"]:
            return wake(port)
        ok = all([frame(port, a) for a in args])
        for line in lines(port, lambda l: False, follow):
            print(line)
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
