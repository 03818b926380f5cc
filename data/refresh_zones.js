#!/usr/bin/env node
// Rebuilds data/zones/zones.txt, the time zone of every place on the globe, from the
// boundaries of timezone-boundary-builder (OpenStreetMap, ODbL) as the npm package geo-tz
// ships them. Run by hand, never by the build:
//
//     mkdir -p /tmp/tz && (cd /tmp/tz && npm install geo-tz)
//     NODE_PATH=/tmp/tz/node_modules node data/refresh_zones.js
//
// The programs never need node: the build packs the text into ZONES.DAT (zonepack).
//
// The grid: cells of 0.05 degree (7200 columns from 180 W eastwards, 3600 rows from 90 N
// southwards), each holding the zone at its centre, so that any place lies within 4 km of the
// point that decided its cell. Where geo-tz's own quadtree says a whole quad is one zone (or
// open sea) the cells are filled from it; in the quads that hold boundaries every cell centre is
// asked of geo-tz. Where geo-tz names several zones (disputed land) its first answer is kept.
//
// zones.txt: a header, the zone names one a line (index 1 upwards; 0 is the open sea, whose
// nautical zone Etc/GMT+N the reader takes from the longitude, as geo-tz does), then one row a
// line: its runs from 180 W eastwards as INDEX or INDEX*COUNT, and "=" for a row that repeats
// the one above.

'use strict';

const fs = require('fs');
const path = require('path');

const STEP = 0.05;
const COLUMNS = 7200;
const ROWS = 3600;
const OUTPUT = path.join(__dirname, 'zones', 'zones.txt');

function Fail(message) {
  process.stderr.write('refresh_zones.js: ' + message + '\n');
  process.exit(1);
}

let geoTz;
let packageDirectory;
try {
  geoTz = require('geo-tz/all');
  packageDirectory = path.dirname(path.dirname(require.resolve('geo-tz/all')));
} catch (error) {
  Fail('geo-tz is not installed (npm install geo-tz, then set NODE_PATH to its node_modules)');
}
const version = JSON.parse(fs.readFileSync(path.join(packageDirectory, 'package.json'))).version;
const index = JSON.parse(fs.readFileSync(path.join(packageDirectory, 'data', 'timezones.geojson.index.json')));

// The zone names as first met; 0 is the sea. They are written sorted.
const names = [];
const numbers = new Map();
function ZoneNumber(name) {
  if (name.startsWith('Etc/')) return 0;
  let number = numbers.get(name);
  if (number === undefined) {
    names.push(name);
    number = names.length;
    numbers.set(name, number);
  }
  return number;
}

// The leaf of geo-tz's quadtree that holds a point, with the same bounds and the same
// choice at a quad's middle as geo-tz's own lookup.
function Leaf(lat, lon) {
  let top = 89.9999, bottom = -89.9999, left = -179.9999, right = 179.9999;
  let midLat = 0, midLon = 0;
  let node = index.lookup;
  for (;;) {
    let next;
    if (lat >= midLat && lon >= midLon) { next = 'a'; bottom = midLat; left = midLon; }
    else if (lat >= midLat) { next = 'b'; bottom = midLat; right = midLon; }
    else if (lon < midLon) { next = 'c'; top = midLat; right = midLon; }
    else { next = 'd'; top = midLat; left = midLon; }
    node = node[next];
    if (!node) return { sea: true };
    if (node.pos >= 0 && node.len) return { boundaries: true };
    if (Array.isArray(node)) return { zone: index.timezones[node[0]] };
    midLat = (top + bottom) / 2;
    midLon = (left + right) / 2;
  }
}

function CellZone(lat, lon) {
  const leaf = Leaf(lat, lon);
  if (leaf.sea) return 0;
  if (leaf.zone !== undefined) return ZoneNumber(leaf.zone);
  const answer = geoTz.find(lat, lon);
  if (answer.length === 0) Fail('geo-tz gave no zone at ' + lat + ' ' + lon);
  return ZoneNumber(answer[0]);
}

const rows = [];
for (let row = 0; row < ROWS; row++) {
  const lat = 90 - (row + 0.5) * STEP;
  const runs = [];
  let zone = -1, count = 0;
  for (let column = 0; column < COLUMNS; column++) {
    const lon = -180 + (column + 0.5) * STEP;
    const here = CellZone(lat, lon);
    if (here === zone) { count++; continue; }
    if (count > 0) runs.push([zone, count]);
    zone = here;
    count = 1;
  }
  runs.push([zone, count]);
  rows.push(runs);
  if (row % 200 === 199) process.stderr.write('row ' + (row + 1) + ' of ' + ROWS + '\n');
}

const sorted = names.slice().sort();
const renumber = [0].concat(names.map((name) => sorted.indexOf(name) + 1));
const lines = [];
let previous = null;
for (const runs of rows) {
  const line = runs.map(([zone, count]) => {
    const number = renumber[zone];
    return count === 1 ? String(number) : number + '*' + count;
  }).join(' ');
  lines.push(line === previous ? '=' : line);
  previous = line;
}

const header = [
  'TARVEK zones',
  'source timezone-boundary-builder (OpenStreetMap contributors, ODbL) through geo-tz ' + version,
  'step ' + STEP,
  'columns ' + COLUMNS,
  'rows ' + ROWS,
  'zones ' + names.length,
];
fs.mkdirSync(path.dirname(OUTPUT), { recursive: true });
fs.writeFileSync(OUTPUT, header.concat(sorted, lines).join('\n') + '\n');
process.stderr.write('wrote ' + OUTPUT + ': ' + names.length + ' zones\n');
