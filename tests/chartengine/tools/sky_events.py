#!/usr/bin/python3
"""A year of sun and moon rises and sets and of moon phases, from python3-ephem.

Usage: sky_events.py YEAR NAME:LAT:LON[:sun] [...]
       sky_events.py YYYY/MM/DD DAYS NAME:LAT:LON[:sun] [...]   the days from that date on
Prints for each place "series NAME sun" and "series NAME moon" (only the sun with ":sun": ephem's
moon searches do not end on some grazing days near the poles), then one event a line:
milliseconds since 1970 and R (rise), S (set), U (up all day) or D (down all day; both at 12:00
UTC of the day that has no event); then "series phases" with N, Q (first quarter), F and T.
"""
import sys

import ephem

EPOCH = ephem.Date("1970/1/1")
SECOND = ephem.second


def ms(date):
    return int(round((float(date) - float(EPOCH)) * 86400000))


def rises_and_sets(body, lat, lon, start, days):
    obs = ephem.Observer()
    obs.lat, obs.lon = str(lat), str(lon)
    out = []
    for d in range(days):
        day0, day1 = ephem.Date(start + d), ephem.Date(start + d + 1)
        found = []
        for search, kind in ((obs.next_rising, "R"), (obs.next_setting, "S")):
            obs.date = day0
            try:
                t = search(body)
                while t < day1:
                    found.append((t, kind))
                    obs.date = t + 60 * SECOND
                    later = search(body)
                    # A grazing body can be found again at the same moment.
                    if later <= t:
                        break
                    t = later
            except (ephem.AlwaysUpError, ephem.NeverUpError):
                pass
        if found:
            out.extend(sorted(found))
        else:
            obs.date = ephem.Date(day0 + 0.5)
            body.compute(obs)
            out.append((obs.date, "U" if body.alt > 0 else "D"))
    return out


def phases(start, end):
    out = []
    for search, kind in ((ephem.next_new_moon, "N"), (ephem.next_first_quarter_moon, "Q"),
                         (ephem.next_full_moon, "F"), (ephem.next_last_quarter_moon, "T")):
        t = search(start)
        while t < end:
            out.append((t, kind))
            t = search(t + SECOND)
    return sorted(out)


def main():
    if "/" in sys.argv[1]:
        start, days, places = ephem.Date(sys.argv[1]), int(sys.argv[2]), sys.argv[3:]
    else:
        year = int(sys.argv[1])
        start, places = ephem.Date("%d/1/1" % year), sys.argv[2:]
        days = int(ephem.Date("%d/1/1" % (year + 1)) - start)
    for place in places:
        name, lat, lon, *only = place.split(":")
        for label, body in (("sun", ephem.Sun()), ("moon", ephem.Moon())):
            if only and label not in only:
                continue
            print("series %s %s" % (name, label))
            for t, kind in rises_and_sets(body, lat, lon, start, days):
                print(ms(t), kind)
    print("series phases")
    for t, kind in phases(start, ephem.Date(start + days)):
        print(ms(t), kind)


main()
