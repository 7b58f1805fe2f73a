#!/usr/bin/python3
"""Builds register requests with python3-pymodbus's ASCII framer and compares them with ours.

Lines of the file:
  write <unit> <start> <values, comma-separated hex or "-"> <our request hex> <our LRC>
  read <unit> <start> <count> <our request hex> <our LRC>
  lrc <bytes hex> <our LRC>
A request must frame as ":" + its bytes + the LRC in hex + CR LF, exactly as pymodbus frames it.
"""
import sys

from pymodbus.framer.ascii_framer import ModbusAsciiFramer
from pymodbus.register_read_message import ReadHoldingRegistersRequest
from pymodbus.register_write_message import WriteMultipleRegistersRequest
from pymodbus.utilities import computeLRC


def main(path):
    framer = ModbusAsciiFramer(None)
    count = 0
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words:
                continue
            if words[0] == "lrc":
                data, lrc = bytes.fromhex(words[1]), int(words[2])
                if computeLRC(data) != lrc:
                    print(f"line {number}: LRC {lrc}, pymodbus {computeLRC(data)}")
                    return 1
                count += 1
                continue
            unit, start = int(words[1]), int(words[2])
            if words[0] == "write":
                values = [] if words[3] == "-" else [int(v, 16) for v in words[3].split(",")]
                request = WriteMultipleRegistersRequest(start, values, unit=unit)
            else:
                request = ReadHoldingRegistersRequest(start, int(words[3]), unit=unit)
            ours = b":" + words[4].upper().encode() + b"%02X" % int(words[5]) + b"\r\n"
            theirs = framer.buildPacket(request)
            if ours != theirs:
                print(f"line {number}: ours {ours!r}, pymodbus {theirs!r}")
                return 1
            count += 1
    print(f"{count} requests framed alike")
    return 0 if count else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
