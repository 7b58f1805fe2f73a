#!/usr/bin/python3
"""Runs the almanac tool over positions and dates and compares its report with python3-ephem.

usage: almanac_ephem.py ALMANAC_TOOL [DAY_STEP [quick]]

Sunrise and sunset: ephem's rising before and setting after the solar noon of the UTC date,
horizon -0:50 and no refraction (pressure 0), within 6 minutes as clock times, latitudes up to
60 degrees either side. Phases: each date the UTC date of ephem's first phase of that kind from the
date's 00:00 UTC on (phases within two minutes of a midnight are not counted).
Today and tomorrow: against Python's date arithmetic. Prints the worst differences; exits 1
on any miss.
"""
import datetime
import subprocess
import sys

import ephem

SUN_MINUTES = 6
NEAR = 2.0 / 1440  # days


def reports(tool, lat, lon, date, days):
    """The tool's reports of `days` days from the date, one dictionary of lines each."""
    out = subprocess.run([tool, repr(lat), repr(lon), date.isoformat(), str(days)], check=True,
                         capture_output=True, text=True).stdout
    result = []
    for line in out.splitlines():
        if line.startswith('Lat:'):
            result.append({})
        elif ':' in line and not line.startswith('-'):
            key, value = line.split(':', 1)
            result[-1][key.strip()] = value.strip()
    return result


def clock_minutes(text):
    h, m, s = (int(v) for v in text.split(':'))
    return h * 60 + m + s / 60.0


def date_of(text):
    m, d, y = (int(v) for v in text.split('/'))
    return datetime.date(y, m, d)


def minutes_apart(a, b):
    d = (a - b) % 1440
    return min(d, 1440 - d)


def main():
    tool = sys.argv[1]
    step = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    quick = len(sys.argv) > 3 and sys.argv[3] == 'quick'
    latitudes = (-60, -30, 0, 30, 60) if quick else range(-60, 61, 15)
    longitudes = (-74.0, 0.0) if quick else (-150.5, -74.0, 0.0, 24.9, 151.2)
    sun = ephem.Sun()
    worst_sun = worst_phase = 0.0
    misses = 0
    start = datetime.date(2026, 1, 1)
    for lat in latitudes:
        for lon in longitudes:
            year = reports(tool, float(lat), lon, start, 365)
            for n in range(0, 365, step):
                date = start + datetime.timedelta(days=n)
                r = year[n]
                o = ephem.Observer()
                o.lat, o.lon = str(lat), str(lon)
                o.pressure = 0
                o.horizon = '-0:50'
                noon = datetime.datetime(date.year, date.month, date.day, 12) - datetime.timedelta(hours=lon / 15)
                o.date = ephem.Date(noon)
                try:
                    rise = ephem.Date(o.previous_rising(sun)).datetime()
                    o.date = ephem.Date(noon)
                    sett = ephem.Date(o.next_setting(sun)).datetime()
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    continue
                for label, event in (('Sunrise Today', rise), ('Sunset Today', sett)):
                    got = clock_minutes(r[label])
                    want = event.hour * 60 + event.minute + event.second / 60.0
                    diff = minutes_apart(got, want)
                    worst_sun = max(worst_sun, diff)
                    if diff > SUN_MINUTES:
                        misses += 1
                        print('sun miss', lat, lon, date, label, r[label], event.time())
                tomorrow = date + datetime.timedelta(days=1)
                if r['Today'].split(' -- ')[0] != '%d/%d/%d' % (date.month, date.day, date.year) or \
                        date_of(r['Today'].split('Tomorrow: ')[1]) != tomorrow:
                    misses += 1
                    print('date miss', date, r['Today'])
                if lon != 0.0:
                    continue
                t0 = ephem.Date(datetime.datetime(date.year, date.month, date.day))
                for label, nxt in (('New Moon', ephem.next_new_moon), ('First Quarter', ephem.next_first_quarter_moon),
                                   ('Full Moon', ephem.next_full_moon), ('Last Quarter', ephem.next_last_quarter_moon)):
                    got = date_of(r[label])
                    found = nxt(t0)
                    if (found - t0) % 1.0 < NEAR or (found - t0) % 1.0 > 1 - NEAR:
                        continue
                    want = ephem.Date(found).datetime().date()
                    diff = abs((got - want).days)
                    worst_phase = max(worst_phase, diff)
                    if diff:
                        misses += 1
                        print('phase miss', date, label, got, want)
    print('worst sunrise/sunset difference: %.1f min; worst phase date: %d days; misses: %d' %
          (worst_sun, worst_phase, misses))
    return 1 if misses else 0


if __name__ == '__main__':
    sys.exit(main())
