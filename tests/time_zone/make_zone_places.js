#!/usr/bin/env node
// Writes the fixtures of the time zone tests from the npm package geo-tz itself,
// the source of data/zones/ (run by hand, like data/refresh_zones.js, and again
// after it):
//
//     NODE_PATH=/tmp/tz/node_modules node tests/time_zone/make_zone_places.js
//
// zone_places.csv: named places (both sides of borders, the date line, summer
// time switching, the sea, the poles) with every zone geo-tz answers there,
// "|"-separated, and a moment in UTC to read the local time at.
// zone_sample.csv: places drawn at random over the globe whose zone geo-tz
// answers alike on rings 5 and 10 km round them: each must be looked up right.

'use strict';

const fs = require('fs');
const path = require('path');

let geoTz;
try {
  geoTz = require('geo-tz/all');
} catch (error) {
  process.stderr.write('make_zone_places.js: geo-tz is not installed (npm install geo-tz, then set NODE_PATH)\n');
  process.exit(1);
}

// name, latitude, longitude (east positive), moment (UTC)
const places = [
  ['Colby, Kansas', 39.395, -101.052, '2024-07-01T18:00:00Z'],
  ['Goodland, Kansas (mountain time)', 39.351, -101.710, '2024-07-01T18:00:00Z'],
  ['Burlington, Colorado', 39.306, -102.269, '2024-07-01T18:00:00Z'],
  ['Badajoz, Spain', 38.879, -6.970, '2024-07-01T12:00:00Z'],
  ['Elvas, Portugal', 38.881, -7.163, '2024-07-01T12:00:00Z'],
  ['Flagstaff, Arizona', 35.198, -111.651, '2024-07-01T18:00:00Z'],
  ['Tuba City, Navajo Nation', 36.135, -111.240, '2024-07-01T18:00:00Z'],
  ['Kykotsmovi, Hopi Reservation', 35.872, -110.622, '2024-07-01T18:00:00Z'],
  ['Sitamarhi, India', 26.595, 85.481, '2024-01-15T06:00:00Z'],
  ['Janakpur, Nepal', 26.729, 85.925, '2024-01-15T06:00:00Z'],
  ['Kathmandu, Nepal', 27.700, 85.320, '2024-01-15T06:00:00Z'],
  ['Christchurch, New Zealand', -43.532, 172.637, '2024-01-15T06:00:00Z'],
  ['Waitangi, Chatham Islands', -43.954, -176.560, '2024-01-15T06:00:00Z'],
  ['Waitangi, Chatham Islands in winter', -43.954, -176.560, '2024-07-15T06:00:00Z'],
  ['Kiritimati, Kiribati', 1.872, -157.400, '2024-01-15T10:30:00Z'],
  ['Tarawa, Kiribati', 1.450, 173.000, '2024-01-15T10:30:00Z'],
  ['Apia, Samoa', -13.833, -171.761, '2024-01-15T10:30:00Z'],
  ['Pago Pago, American Samoa', -14.279, -170.701, '2024-01-15T10:30:00Z'],
  ['Berlin, a second before summer time', 52.520, 13.405, '2024-03-31T00:59:59Z'],
  ['Berlin, summer time', 52.520, 13.405, '2024-03-31T01:00:00Z'],
  ['Berlin, a second before winter time', 52.520, 13.405, '2024-10-27T00:59:59Z'],
  ['Berlin, winter time', 52.520, 13.405, '2024-10-27T01:00:00Z'],
  ['New York, a second before summer time', 40.713, -74.006, '2024-03-10T06:59:59Z'],
  ['New York, summer time', 40.713, -74.006, '2024-03-10T07:00:00Z'],
  ['New York, winter time again', 40.713, -74.006, '2024-11-03T06:00:00Z'],
  ['Lord Howe Island, summer time', -31.552, 159.082, '2024-04-06T14:59:59Z'],
  ['Lord Howe Island, its half hour back', -31.552, 159.082, '2024-04-06T15:00:00Z'],
  ['Lord Howe Island, half an hour on', -31.552, 159.082, '2024-10-05T15:30:00Z'],
  ['Tokyo, Japan', 35.682, 139.692, '2024-03-05T18:12:00Z'],
  ['Chicago, Illinois', 41.930, -87.820, '2024-03-05T18:12:00Z'],
  ['Mid-Atlantic', 30.000, -40.000, '2024-03-05T18:12:00Z'],
  ['Central Pacific', 0.000, -140.000, '2024-03-05T18:12:00Z'],
  ['Indian Ocean', -30.000, 80.000, '2024-03-05T18:12:00Z'],
  ['North Pole', 90.000, 0.000, '2024-03-05T18:12:00Z'],
  ['South Pole', -90.000, 0.000, '2024-03-05T18:12:00Z'],
];

function Zones(lat, lon) { return geoTz.find(lat, lon); }

const placeLines = ['name,latitude,longitude,zones,moment'];
for (const [name, lat, lon, moment] of places) {
  placeLines.push(['"' + name + '"', lat, lon, Zones(lat, lon).join('|'), moment].join(','));
}

// A small generator of its own, so that the sample is the same each time.
let seed = 35;
function Random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

// The points 5 and 10 km from the place in 16 directions.
function Ring(lat, lon) {
  const points = [];
  for (const km of [5, 10]) {
    for (let k = 0; k < 16; k++) {
      const angle = (k * Math.PI) / 8;
      const dLat = (km / 111.2) * Math.cos(angle);
      const dLon = (km / (111.2 * Math.max(Math.cos((lat * Math.PI) / 180), 0.01))) * Math.sin(angle);
      const pLat = Math.max(-89.9999, Math.min(89.9999, lat + dLat));
      let pLon = lon + dLon;
      if (pLon > 180) pLon -= 360;
      if (pLon < -180) pLon += 360;
      points.push([pLat, pLon]);
    }
  }
  return points;
}

const sampleLines = ['latitude,longitude,zone'];
let kept = 0;
while (kept < 3000) {
  // Even over the sphere's surface, and more often on land's busy latitudes.
  const lat = (Math.asin(2 * Random() - 1) * 180) / Math.PI;
  const lon = Random() * 360 - 180;
  const zones = Zones(lat, lon);
  if (zones.length !== 1) continue;
  if (!Ring(lat, lon).every(([a, b]) => { const z = Zones(a, b); return z.length === 1 && z[0] === zones[0]; })) continue;
  // Half of the sea's points are left out: the land is what tells.
  if (zones[0].startsWith('Etc/') && Random() < 0.5) continue;
  sampleLines.push([lat.toFixed(5), lon.toFixed(5), zones[0]].join(','));
  kept++;
}

fs.writeFileSync(path.join(__dirname, 'zone_places.csv'), placeLines.join('\n') + '\n');
fs.writeFileSync(path.join(__dirname, 'zone_sample.csv'), sampleLines.join('\n') + '\n');
process.stderr.write('wrote zone_places.csv and zone_sample.csv\n');
