#!/usr/bin/python3
"""Reads NMEA sentences (one a line) and parses each with pynmea2, checksum required. Prints one
line per sentence: "OK <type> <fields joined by |>" followed by what pynmea2 makes of the typed
fields, or "ERROR <sentence> <reason>"."""
import sys

import pynmea2


def typed(msg):
    out = []
    t = msg.sentence_type
    if t in ("GLL", "RMC", "GGA") and msg.lat:
        out.append("lat=%.6f lon=%.6f" % (msg.latitude, msg.longitude))
    if t == "ZDA" and msg.day:
        out.append("date=%04d-%02d-%02d zone=%d:%02d time=%s" % (
            int(msg.year), int(msg.month), int(msg.day), int(msg.local_zone), int(msg.local_zone_minutes),
            msg.timestamp.strftime("%H:%M:%S")))
    if t == "RMC" and msg.datestamp:
        out.append("date=%s time=%s" % (msg.datestamp.isoformat(), msg.timestamp.strftime("%H:%M:%S")))
    if t == "GGA" and msg.gps_qual is not None:
        out.append("qual=%s sats=%s hdop=%s alt=%s" % (msg.gps_qual, msg.num_sats, msg.horizontal_dil, msg.altitude))
    if t in ("RMB", "BWR") and msg.data[5 if t == "RMB" else 1]:
        out.append("dest=%.6f,%.6f" % (pynmea2.nmea_utils.dm_to_sd(msg.data[5 if t == "RMB" else 1]),
                                       pynmea2.nmea_utils.dm_to_sd(msg.data[7 if t == "RMB" else 3])))
    return out


for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    try:
        msg = pynmea2.parse(line, check=True)
        print(" ".join(["OK", msg.talker + msg.sentence_type, "|".join(msg.data)] + typed(msg)))
    except Exception as e:  # noqa: BLE001 - every failure is reported to the test
        print("ERROR %s %s: %s" % (line, type(e).__name__, e))
