#!/usr/bin/env python3
"""Reference dates for the kit's date utilities: random instants of 1970-2038 with random local
offsets, broken down by the datetime module. One line per instant:

    seconds offset DDMMYY HHMMSS

where DDMMYY/HHMMSS are the local date (two-digit year) and time of seconds + offset."""

import datetime
import random
import sys


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    epoch = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
    written = 0
    while written < count:
        t = rng.randrange(0, 2 ** 31)
        offset = rng.randrange(-14 * 3600, 14 * 3600 + 1)
        if not 0 <= t + offset < 2 ** 31:
            continue
        local = epoch + datetime.timedelta(seconds=t + offset)
        date = local.day * 10000 + local.month * 100 + local.year % 100
        time = local.hour * 10000 + local.minute * 100 + local.second
        print(t, offset, date, time)
        written += 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
