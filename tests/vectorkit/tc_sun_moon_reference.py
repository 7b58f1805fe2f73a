#!/usr/bin/python3
"""Reference sun and moon events and moon phases from python3-ephem for the tide service's tests.

    tc_sun_moon_reference.py YEAR [LATITUDE | phases]

With a latitude only that place's dates, with 'phases' only the phases: each part on its own takes a
fifth of the time or less, so that a test per part keeps within its limit on a loaded machine.

Rises and sets: the body's centre (topocentric, no refraction) crossing -0.83 degrees, found from
ephem's altitudes every 10 minutes and bisected to the second, for every local date of YEAR at 50,
10, 70, 66.5 and 65 degrees north (ephem's own rising search does not end for some circumpolar
moons). The sunset of a date is the first after its sunrise, or where none follows on the date the
one before the sunrise. One line per date and body:

    sun|moon LAT LON OFFSET DDMMYY STATUS RISE SET RISE_RATE SET_RATE

RISE and SET are the local times of day of the events on the date in seconds (-1 when not on the
date), the rates the body's altitude change there in degrees a minute, STATUS the kit's status
word in hex. Dates where an event lies within minutes of either
midnight, or where the body only grazes the horizon, cannot decide a status from either model's
precision: their STATUS, RISE and SET are '?'.

Phases, 2000 to 2037: one line per quarter index k (0 the new moon of 2000-01-06):

    phase K SECONDS

SECONDS the UT instant since 1970, to the nearest second.
"""
import datetime
import math
import sys

import ephem

PLACES = [(50.0, 8.7, 3600), (10.0, -61.5, -4 * 3600), (70.0, 19.0, 3600), (66.5, 25.7, 3 * 3600),
          (65.0, 25.7, 3 * 3600)]
ALTITUDE = -0.83
NEAR = {'sun': 3.0 / 1440, 'moon': 6.0 / 1440}  # days from a midnight
GRAZE = {'sun': 0.3, 'moon': 1.0}  # degrees from the event altitude at culmination
STATUS = {
    'sun': {(True, True): 0x80000000, (True, False): 0x10010019, (False, True): 0x10010018,
            (False, False): 0x1001001A},
    'moon': {(True, True): 0x80000000, (True, False): 0x1001001C, (False, True): 0x1001001B,
             (False, False): 0x1001001D},
}
EPOCH = ephem.Date('1970/1/1 00:00:00')


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.pressure = 0
    return o


def altitude(o, body, when):
    o.date = when
    body.compute(o)
    return math.degrees(float(body.alt)) - ALTITUDE


def crossings(o, body, m):
    """The body's crossings of the event altitude from m for two days, as (date, rising), and its
    lowest and highest altitude over the day from m, relative to the event altitude."""
    step = 10.0 / 1440
    times = [m + k * step for k in range(2 * 144 + 1)]
    alts = [altitude(o, body, t) for t in times]
    found = []
    for k in range(len(times) - 1):
        a, b = alts[k], alts[k + 1]
        if (a < 0) == (b < 0):
            continue
        lo, hi, flo = times[k], times[k + 1], a
        while hi - lo > 0.2 / 86400:
            mid = (lo + hi) / 2
            fm = altitude(o, body, mid)
            if (fm < 0) == (flo < 0):
                lo, flo = mid, fm
            else:
                hi = mid
        found.append(((lo + hi) / 2, b > a))
    day = alts[:145]
    return found, min(day), max(day)


def day_line(kind, lat, lon, offset, day):
    o = observer(lat, lon)
    body = ephem.Sun() if kind == 'sun' else ephem.Moon()
    m = float(ephem.Date(datetime.datetime(day.year, day.month, day.day))) - offset / 86400.0
    end = m + 1.0
    events, lo, hi = crossings(o, body, m)

    def first(rising, after):
        return next((t for t, r in events if r == rising and t > after), None)

    rise = first(True, m)
    rise_on = rise is not None and rise <= end
    s = first(False, rise if kind == 'sun' and rise_on else m)
    if kind == 'sun' and rise_on and (s is None or s > end):
        # A short night's sunset after midnight, before the sunrise, is the day's sunset.
        early = first(False, m)
        if early is not None and early < rise:
            s = early
    set_on = s is not None and s <= end
    doubtful = min(abs(lo), abs(hi)) < GRAZE[kind]
    for e in (rise, s):
        if e is not None and (abs(e - m) < NEAR[kind] or abs(e - end) < NEAR[kind]):
            doubtful = True
    date = day.day * 10000 + day.month * 100 + day.year % 100
    if doubtful:
        return '%s %r %r %d %06d ? ? ? 0 0' % (kind, lat, lon, offset, date)

    def local(e, on):
        return round((e - m) * 86400) if on else -1

    def rate(e, on):
        return altitude(o, body, e + 30 / 86400.0) - altitude(o, body, e - 30 / 86400.0) if on else 0.0

    return '%s %r %r %d %06d %X %d %d %.4f %.4f' % (kind, lat, lon, offset, date, STATUS[kind][(rise_on, set_on)],
                                                    local(rise, rise_on), local(s, set_on), rate(rise, rise_on),
                                                    rate(s, set_on))


def phases():
    finders = [ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
               ephem.next_last_quarter_moon]
    t = ephem.Date('2000/1/6 00:00:00')
    k = 0
    while True:
        found = finders[k % 4](t)
        if found >= ephem.Date('2038/1/1'):
            return
        print('phase %d %d' % (k, round((float(found) - float(EPOCH)) * 86400)))
        t = ephem.Date(found + 1.0)
        k += 1


def main():
    year = int(sys.argv[1])
    part = sys.argv[2] if len(sys.argv) > 2 else None
    if part is not None and part != 'phases' and float(part) not in [p[0] for p in PLACES]:
        sys.stderr.write('no place at latitude %s\n' % part)
        return 2
    for lat, lon, offset in PLACES:
        if part is not None and (part == 'phases' or float(part) != lat):
            continue
        day = datetime.date(year, 1, 1)
        while day.year == year:
            for kind in ('sun', 'moon'):
                print(day_line(kind, lat, lon, offset, day))
            day += datetime.timedelta(days=1)
    if part is None or part == 'phases':
        phases()
    return 0


if __name__ == '__main__':
    sys.exit(main())
