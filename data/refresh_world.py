#!/usr/bin/env python3
"""Rebuilds data/world/land.txt, data/world/shores.txt and data/world/borders.txt,
the land, the shorelines and the country borders of the map, from GSHHG and its
WDBII borders through GMT (Debian's gmt and gmt-gshhg-low).

    python3 data/refresh_world.py

The programs never need GMT: the build packs these three texts into WORLD.DAT
(worldpack). Only the Python 3 standard library is used besides gmt.

land.txt: land and water every 0.1 degree (gmt grdlandmask, crude resolution;
lakes are water and islands in lakes land), one row of nodes a line from 90 N
to 90 S, each row the lengths of its runs from 180 W eastwards, water first.
shores.txt: the shorelines (gmt coast -W -M, crude resolution), one segment a
line: its first point in hundredths of a degree (longitude east positive,
latitude), then each further point as the difference from the one before.
borders.txt: the national borders on land (WDBII, gmt coast -N1 -M, low
resolution: the crude one draws the Rhine as one straight line), one segment
a line as in shores.txt.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
OUTPUT = HERE / "world"
STEP = 0.1
COLUMNS = 3601
ROWS = 1801


def fail(message):
    sys.exit("refresh_world.py: " + message)


def run(arguments, **keywords):
    try:
        return subprocess.run(arguments, check=True, capture_output=True, **keywords)
    except FileNotFoundError:
        fail(arguments[0] + " is not installed (apt install gmt gmt-gshhg-low)")
    except subprocess.CalledProcessError as error:
        fail(" ".join(arguments) + " failed: " + error.stderr.decode(errors="replace").strip())


def gshhg_version():
    """The GSHHG version of the installed coastline package, as "2.3.7"."""
    answer = run(["dpkg-query", "-W", "-f=${Version}", "gmt-gshhg-low"]).stdout.decode().strip()
    version = answer.split("-")[0]
    if not version:
        fail("gmt-gshhg-low is not installed")
    return version


def land_rows(work):
    grid = os.path.join(work, "land.nc")
    run(["gmt", "grdlandmask", "-R-180/180/-90/90", "-I%g" % STEP, "-Dc", "-N0/1/0/1/0", "-G" + grid])
    cells = run(["gmt", "grd2xyz", grid, "-ZTLc"]).stdout
    if len(cells) != COLUMNS * ROWS:
        fail("grdlandmask gave %d nodes, not %d" % (len(cells), COLUMNS * ROWS))
    rows = []
    for row in range(ROWS):
        nodes = cells[row * COLUMNS:(row + 1) * COLUMNS]
        runs = []
        value, length = 0, 0
        for node in nodes:
            if node not in (0, 1):
                fail("grdlandmask gave a node that is neither land nor water")
            if node == value:
                length += 1
            else:
                runs.append(length)
                value, length = node, 1
        runs.append(length)
        rows.append(" ".join(str(n) for n in runs))
    return rows


def segment_lines(layer):
    """The segments gmt coast -M gives for a layer ("-W" shorelines, "-N1"
    borders) and resolution, one text line a segment."""
    text = run(["gmt", "coast", "-R-180/180/-90/90"] + layer + ["-M"]).stdout.decode()
    lines = []
    points = []

    def flush():
        if len(points) >= 2:
            first = points[0]
            parts = ["%d %d" % first]
            for before, point in zip(points, points[1:]):
                parts.append("%d %d" % (point[0] - before[0], point[1] - before[1]))
            lines.append(" ".join(parts))
        points.clear()

    for line in text.splitlines():
        if line.startswith(">"):
            flush()
            continue
        fields = line.split()
        if len(fields) < 2:
            continue
        longitude = round(float(fields[0]) * 100)
        latitude = round(float(fields[1]) * 100)
        if longitude > 18000:
            longitude -= 36000
        point = (longitude, latitude)
        if not points or points[-1] != point:
            points.append(point)
    flush()
    return lines


def main():
    if shutil.which("gmt") is None:
        fail("gmt is not installed (apt install gmt gmt-gshhg-low)")
    version = gshhg_version()
    source = "GSHHG %s crude" % version
    OUTPUT.mkdir(exist_ok=True)
    # GMT leaves its gmt.history in the directory it runs in: a scratch one.
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        rows = land_rows(work)
        shores = segment_lines(["-Dc", "-W"])
        borders = segment_lines(["-Dl", "-N1"])
    border_source = "WDBII from GSHHG %s low" % version
    header = "# %s, taken by data/refresh_world.py with GMT; GSHHG is under the GNU LGPL.\n" % source
    (OUTPUT / "land.txt").write_text(
        header + "TARVEK land\nsource %s\nstep %g\ncolumns %d\nrows %d\n" % (source, STEP, COLUMNS, ROWS) +
        "\n".join(rows) + "\n")
    (OUTPUT / "shores.txt").write_text(
        header + "TARVEK shores\nsource %s\nunit 0.01\nsegments %d\n" % (source, len(shores)) +
        "\n".join(shores) + "\n")
    (OUTPUT / "borders.txt").write_text(
        header.replace("# " + source, "# " + border_source) + "TARVEK borders\nsource %s\nunit 0.01\nsegments %d\n" % (border_source, len(borders)) +
        "\n".join(borders) + "\n")
    print("refresh_world.py: %d rows of land, %d shoreline segments from %s, %d border segments from %s" %
          (len(rows), len(shores), source, len(borders), border_source))


if __name__ == "__main__":
    main()
