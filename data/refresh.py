#!/usr/bin/env python3
"""Rebuilds data/qth.csv: one row for every DXCC entity in cty.csv, merged with
the hand-kept call areas of data/call_areas.csv, sorted by prefix.

    python3 data/refresh.py [CTY.CSV]

CTY.CSV defaults to /usr/share/hamradio-files/cty.csv (Debian package hamradio-files).
Only the Python 3 standard library is used.
"""

import csv
import pathlib
import sys

DEFAULT_CTY = pathlib.Path("/usr/share/hamradio-files/cty.csv")
HERE = pathlib.Path(__file__).resolve().parent
CALL_AREAS = HERE / "call_areas.csv"
OUTPUT = HERE / "qth.csv"
HEADER = "prefix,place,latitude,longitude"
PREFIX_WIDTH = 5
PLACE_WIDTH = 45

# cty.csv names several entities that share one prefix as "BASE/x". These are written
# as BASE plus the capital letter ("3D2/c" becomes "3D2C"), except the French Southern
# and Antarctic islands, which are known by their FT5 series.
PREFIX_OVERRIDES = {
    "FT/g": "FT5G",
    "FT/j": "FT5J",
    "FT/t": "FT5T",
    "FT/w": "FT5W",
    "FT/x": "FT5X",
    "FT/z": "FT5Z",
}


def fail(message):
    sys.exit("refresh.py: " + message)


def usual_prefix(cty_prefix):
    if cty_prefix in PREFIX_OVERRIDES:
        return PREFIX_OVERRIDES[cty_prefix]
    base, slash, letter = cty_prefix.partition("/")
    return base + letter.upper() if slash else cty_prefix


def degrees(text):
    """The shortest plain decimal text that reads back as the same double, as the packer writes it."""
    value = float(text)
    if value == 0:
        return "0"
    shown = repr(value)
    if "e" in shown or "inf" in shown or "nan" in shown:
        fail(f"unexpected coordinate {text!r}")
    return shown[:-2] if shown.endswith(".0") else shown


def quote(field):
    if any(c in field for c in ',"\r\n'):
        return '"' + field.replace('"', '""') + '"'
    return field


def dxcc_rows(cty_path):
    rows = []
    with open(cty_path, newline="", encoding="ascii") as cty:
        for fields in csv.reader(cty):
            # Primary prefix, name, entity number, continent, CQ zone, ITU zone,
            # latitude, longitude (west positive), time offset, alias prefixes.
            prefix, name, latitude, longitude = fields[0], fields[1], fields[6], fields[7]
            if prefix.startswith("*"):  # not an entity of its own for DXCC
                continue
            rows.append((usual_prefix(prefix), name, degrees(latitude), degrees(longitude)))
    return rows


def call_area_rows():
    with open(CALL_AREAS, newline="", encoding="ascii") as areas:
        reader = csv.reader(areas)
        if ",".join(next(reader)) != HEADER:
            fail(f"{CALL_AREAS.name} must start with the header {HEADER}")
        return [(p, place, degrees(lat), degrees(lon)) for p, place, lat, lon in reader]


def main():
    cty_path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_CTY
    dxcc = dxcc_rows(cty_path)
    areas = call_area_rows()
    seen = {}
    for source, rows in (("cty.csv", dxcc), (CALL_AREAS.name, areas)):
        for row in rows:
            prefix, place = row[0], row[1]
            if prefix in seen:
                fail(f"prefix {prefix!r} from {source} is already given by {seen[prefix]}")
            if len(prefix) > PREFIX_WIDTH or len(place) > PLACE_WIDTH:
                fail(f"{prefix!r} {place!r} from {source} does not fit its fields")
            seen[prefix] = source
    rows = sorted(dxcc + areas, key=lambda row: row[0].encode("ascii"))
    with open(OUTPUT, "w", newline="\n", encoding="ascii") as out:
        out.write(HEADER + "\n")
        for row in rows:
            out.write(",".join(quote(field) for field in row) + "\n")
    print(f"{OUTPUT.name}: {len(dxcc)} DXCC entities and {len(areas)} call areas from {cty_path}")


if __name__ == "__main__":
    main()
