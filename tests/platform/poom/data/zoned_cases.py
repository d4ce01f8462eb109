#!/usr/bin/env python3
"""Works out, with Python's zoneinfo, the wall-clock times that zoned_series_test.cpp expects.

Each series is repeated in its own zone (its wall-clock time kept there) and every occurrence is
converted into the host zone. Prints one C++ table row per host zone, day and occurrence; the
test's table was pasted from this output.
"""
from datetime import datetime, date, timedelta, timezone
from zoneinfo import ZoneInfo

UTC = timezone.utc


def daily(start, days):
    return [start + timedelta(days=i) for i in range(days)]


def weekly(start, weeks):
    return [start + timedelta(weeks=i) for i in range(weeks)]


def zoned(y, mo, d, h, mi, zone):
    return datetime(y, mo, d, h, mi, tzinfo=ZoneInfo(zone) if zone != "UTC" else UTC)


# subject -> the occurrences' instants (aware datetimes), as the rules in zoned.ics give them.
series = {
    "utc daily": daily(zoned(2027, 1, 1, 14, 0, "UTC"), 400),
    # EXDATE;VALUE=DATE:20270315 deletes that Monday's occurrence, 15:00 in Berlin that week.
    "new york weekly": [t for t in weekly(zoned(2027, 1, 4, 10, 0, "America/New_York"), 60)
                        if t.date() != date(2027, 3, 15)],
    "sydney daily": daily(zoned(2027, 1, 1, 9, 0, "Australia/Sydney"), 400),
    "kolkata weekly": [t for t in weekly(zoned(2027, 1, 5, 18, 30, "Asia/Kolkata"), 60)
                       if t <= datetime(2027, 3, 1, tzinfo=UTC)],
}
# Berlin daily at 9:00 for 20 days from 22 March 2027; the 26th moved to 28 March 12:00.
berlin = [zoned(2027, 3, 22, 9, 0, "Europe/Berlin") + timedelta(days=i) for i in range(20)]
berlin = [t for t in berlin if t.day != 26 or t.month != 3] + [zoned(2027, 3, 28, 12, 0, "Europe/Berlin")]
series["berlin moved"] = berlin
# Every 20 minutes from 9:00 to 16:40 in Berlin, from 2000 on, without end: 10 June 2065.
series["berlin minutely"] = [
    zoned(2065, 6, 10, h, m, "Europe/Berlin") for h in range(9, 17) for m in (0, 20, 40)
]

days = [
    date(2027, 1, 5), date(2027, 2, 23), date(2027, 3, 2), date(2027, 3, 15), date(2027, 3, 26), date(2027, 3, 28), date(2027, 3, 29),
    date(2027, 4, 3), date(2027, 4, 5), date(2027, 7, 5), date(2027, 10, 31), date(2027, 11, 1),
    date(2027, 11, 8), date(2065, 6, 10),
]

for host in ("Europe/Berlin", "America/New_York"):
    zone = ZoneInfo(host)
    for d in days:
        for subject, instants in series.items():
            for t in sorted(instants):
                local = t.astimezone(zone)
                if local.date() == d:
                    print(f'{{"{host}", {{{d.year}, {d.month}, {d.day}}}, "{subject}", {local.hour}, {local.minute}}},')
