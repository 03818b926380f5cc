#!/usr/bin/python3
# Prints the reference rows of sun_times_test.cpp from an independent
# ephemeris: PyEphem (Debian's python3-ephem, 4.1.4), whose Sun comes from
# VSOP87 with nutation, aberration and delta T. Run by hand when the table is
# to be made again; no test runs it.
#
# The event is the one the tested code defines: the Sun's centre 0.833 degrees
# (50 arc minutes) below a horizon at sea level, with refraction taken as part
# of those 50' (pressure 0, so the ephemeris adds none of its own). An event
# counts for the UTC day in which its rounded minute falls.
import datetime

import ephem

EPOCH = datetime.datetime(1970, 1, 1)

# Name, latitude north, longitude WEST positive (as the programs store it).
PLACES = [
    ("London", 51.5074, 0.1278),
    ("New York", 40.7128, 74.0060),
    ("Chicago, the tests' station", 41.93, 87.82),
    ("Quito", -0.1807, 78.4678),
    ("Singapore", 1.3521, -103.8198),
    ("Honolulu", 21.3069, 157.8583),
    ("Tokyo", 35.6762, -139.6503),
    ("Sydney", -33.8688, -151.2093),
    ("Cape Town", -33.9249, -18.4241),
    ("Auckland", -36.8485, -174.7633),
    ("Apia", -13.8333, 171.7667),
    ("Ushuaia", -54.8019, 68.3030),
    ("Anchorage", 61.2181, 149.9003),
    ("Fairbanks", 64.8378, 147.7164),
    ("Reykjavik", 64.1466, 21.9426),
    ("Palmer Station", -64.7743, 64.0538),
]
DATES = [(2024, 3, 20), (2024, 6, 21), (2024, 9, 22), (2024, 12, 21), (2025, 2, 10)]


def Observer(latitude, longitudeWest):
    observer = ephem.Observer()
    observer.lat = str(latitude)
    observer.lon = str(-longitudeWest)
    observer.elevation = 0
    observer.pressure = 0
    observer.horizon = "-0:50"
    return observer


def FirstEvents(latitude, longitudeWest, date):
    """The first rise and set in the UTC day, as minutes (float), None when
    none falls in it, or 'up' / 'down' when the Sun stays on one side."""
    dayStart = datetime.datetime(*date)
    windowStart = dayStart - datetime.timedelta(seconds=30)
    windowEnd = windowStart + datetime.timedelta(days=1)
    observer = Observer(latitude, longitudeWest)
    answers = []
    for find in (observer.next_rising, observer.next_setting):
        observer.date = ephem.Date(windowStart)
        try:
            moment = find(ephem.Sun(), use_center=True).datetime()
        except ephem.AlwaysUpError:
            answers.append("up")
            continue
        except ephem.NeverUpError:
            answers.append("down")
            continue
        answers.append(None if moment >= windowEnd else (moment - dayStart).total_seconds() / 60)
    return answers


def Clock(minutes):
    if minutes is None:
        return "none"
    if isinstance(minutes, str):
        return minutes
    rounded = int(minutes + 0.5) if minutes >= 0 else 0
    return f"{rounded // 60:02d}:{rounded % 60:02d}"


def Row(name, latitude, longitudeWest, date):
    rise, set_ = FirstEvents(latitude, longitudeWest, date)
    # Within a minute of the edge of the day (its rounded minute 00:00 or
    # 23:59 by a hair) the day an event belongs to rests on seconds: such
    # rows are left out.
    for value in (rise, set_):
        if isinstance(value, float) and (value < 0.5 or value > 1438.5):
            return f"      // {name} {date}: an event at midnight, left out"
    y, m, d = date
    return f'      {{"{name}", {latitude}, {longitudeWest}, {y}y / {m} / {d}, "{Clock(rise)}", "{Clock(set_)}"}},'


if __name__ == "__main__":
    for name, latitude, longitudeWest in PLACES:
        for date in DATES:
            print(Row(name, latitude, longitudeWest, date))
    # A day without a sunrise, and a day with two (the first is the answer).
    print(Row("64 N 83.5 E", 64.0, -83.5, (2024, 9, 18)))
    print(Row("64 N 89.75 E", 64.0, -89.75, (2024, 3, 20)))
    print()
    # Beyond 65 degrees: midnight sun, polar night and the days between.
    tromso = ("Tromso", 69.6492, -18.9553)
    for date in [(2024, 5, 16), (2024, 5, 17), (2024, 6, 21), (2024, 7, 25), (2024, 7, 29),
                 (2024, 11, 26), (2024, 11, 27), (2024, 12, 21), (2025, 1, 15)]:
        print(Row(*tromso, date))
    # The Sun dips below the horizon for half an hour or so around midnight,
    # on the last nights before the midnight sun and the first after it.
    print(Row("Longyearbyen", 78.2232, -15.6267, (2024, 4, 17)))
    print(Row("Utqiagvik", 71.2906, 156.7887, (2024, 5, 10)))
    print(Row("Utqiagvik", 71.2906, 156.7887, (2024, 8, 1)))
    for name, latitude in [("North Pole", 90.0), ("South Pole", -90.0)]:
        for date in [(2024, 6, 21), (2024, 12, 21)]:
            print(Row(name, latitude, 0.0, date))
