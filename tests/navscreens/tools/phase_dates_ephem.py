#!/usr/bin/python3
"""The moon's phase dates of a year as the almanac must give them, from python3-ephem.

usage: phase_dates_ephem.py YEAR [--near MINUTES] ZONE_MINUTES...

For every local date of YEAR in each zone (minutes east of UTC), one line:

    ZONE YYYY-MM-DD NEW FIRST FULL LAST NEXT_KIND NEXT DOUBT

NEW ... LAST are the local dates (MM/DD) of the first new moon, first quarter, full moon and last
quarter at or after the date's local midnight; NEXT_KIND (1 new, 3 first quarter, 5 full, 7 last
quarter) and NEXT the first principal phase at or after the next local midnight. DOUBT is 1 when a
phase instant of those lies within MINUTES (default 2) of a local midnight, where a date cannot be
decided from either side's precision, else 0.
"""
import bisect
import datetime
import sys

import ephem

KINDS = (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon, ephem.next_last_quarter_moon)


def phases(year):
    """(instant as an ephem date, kind 0..3) of every principal phase from the year before to the year after."""
    out = []
    t = ephem.Date('%d/11/1' % (year - 1))
    end = ephem.Date('%d/3/1' % (year + 1))
    while t < end:
        found = min((float(f(t)), k) for k, f in enumerate(KINDS))
        out.append(found)
        t = ephem.Date(found[0] + 1.0 / 1440)
    return out


def main():
    year = int(sys.argv[1])
    args = sys.argv[2:]
    near = 2.0
    if args[:1] == ['--near']:
        near, args = float(args[1]), args[2:]
    near /= 1440  # days
    instants = phases(year)
    times = [t for t, _ in instants]
    for zone in (int(z) for z in args):
        day = datetime.date(year, 1, 1)
        while day.year == year:
            midnight = float(ephem.Date(datetime.datetime(day.year, day.month, day.day))) - zone / 1440.0

            def local(t):
                d = ephem.Date(t + zone / 1440.0).datetime()
                return '%02d/%02d' % (d.month, d.day)
            first = bisect.bisect_left(times, midnight)
            dates = [None] * 4
            doubt = False
            for t, k in instants[first:first + 4]:
                dates[k] = local(t)
            after = bisect.bisect_left(times, midnight + 1)
            t_next, k_next = instants[after]
            for t, _ in instants[first - 1:max(first + 4, after + 1)]:
                frac = (t - midnight) % 1.0
                doubt = doubt or frac < near or frac > 1 - near
            print('%d %s %s %d %s %d' % (zone, day.isoformat(), ' '.join(dates), 2 * k_next + 1, local(t_next),
                                         1 if doubt else 0))
            day += datetime.timedelta(days=1)
    return 0


if __name__ == '__main__':
    sys.exit(main())
