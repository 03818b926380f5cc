#include "system/map_paper/map_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

#include "model/geo/long_path.h"
#include "model/map_model/grid_squares.h"
#include "model/map_model/surface_sampler.h"
#include "model/records/cp437.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

// Sizes in points on A4 and Letter; a larger page multiplies all but the
// margin by its layout's Scale.
constexpr double Margin = 36;        // points: half an inch round the page
constexpr double TitleHeight = 104;  // the title block above the disc
constexpr double TitleLineStep = 9.5;
constexpr double ScaleRoom = 18;        // outside the rim: the bearing scale's ticks and figures
constexpr double TitleGap = 24;         // between a title block beside the disc and the scale's figures
constexpr double NarrowestTitle = 200;  // a title block beside the disc is at least this wide
constexpr const char* FontFamily = "DejaVu Sans";
constexpr double LabelSize = 5;  // the prefixes
constexpr double LabelGap = 1;   // from a place's dot to its prefix
// The disc's radius on Letter, the larger of the two small papers: a disc
// that large or smaller draws at Scale 1; a larger one at the square root
// of how much larger it is.
constexpr double ReferenceRadius = 252;

struct Rgb {
  double R, G, B;
};

// The colours of the printed map: light by day, darker by night, between in
// the grey line.
constexpr Rgb SeaDay{0.68, 0.82, 0.92};
constexpr Rgb SeaGrey{0.50, 0.64, 0.78};
constexpr Rgb SeaNight{0.33, 0.45, 0.60};
constexpr Rgb LandDay{0.76, 0.88, 0.62};
constexpr Rgb LandGrey{0.62, 0.70, 0.46};
constexpr Rgb LandNight{0.42, 0.52, 0.34};
constexpr Rgb Coast{0.22, 0.34, 0.16};
constexpr Rgb Border{0.55, 0.20, 0.45};  // the country borders: a thin purple on the green
constexpr Rgb GridLines{0.45, 0.45, 0.45};
constexpr Rgb Rings{0.25, 0.25, 0.25};
constexpr Rgb Ink{0, 0, 0};
constexpr Rgb StationMark{0.8, 0, 0};
constexpr Rgb ShortPathInk{0.93, 0.62, 0.0};  // the screen's yellow, dark enough for paper
constexpr Rgb LongPathInk{0.80, 0.10, 0.10};  // the screen's light red
constexpr Rgb FieldLines{0.25, 0.35, 0.75};
constexpr Rgb SquareLines{0.45, 0.55, 0.80};
constexpr Rgb FieldNameInk{0.10, 0.18, 0.55};

void SetColor(cairo_t* cr, Rgb color) { cairo_set_source_rgb(cr, color.R, color.G, color.B); }

// Land and sea, in the light of the map's moment, over the disc: the disc
// filled with the sea by day, then each other ground and light through a
// mask of one bit a pixel (a PDF's stencil masks: a large page's raster is
// a few hundred kilobytes, not tens of megabytes of colour). The masks'
// pixels are those of a grid of dotsPerPoint a point laid from the page's
// corner (for a picture, the picture's own pixels), each the ground at its
// own centre, so that with nearest sampling the ground stands where the
// coastlines and the dots are drawn.
void PaintGround(cairo_t* cr, const MapModel& model, const MapPageLayout& layout, double dotsPerPoint) {
  const int left = static_cast<int>(std::floor((layout.CentreX - layout.Radius) * dotsPerPoint));
  const int top = static_cast<int>(std::floor((layout.CentreY - layout.Radius) * dotsPerPoint));
  const int size = std::max({1, static_cast<int>(std::ceil((layout.CentreX + layout.Radius) * dotsPerPoint)) - left,
                             static_cast<int>(std::ceil((layout.CentreY + layout.Radius) * dotsPerPoint)) - top});
  const Rgb colors[6] = {SeaDay, SeaGrey, SeaNight, LandDay, LandGrey, LandNight};
  // The masks a map can need: land by day, and with a moment every other
  // ground and light; those left empty are not painted.
  cairo_surface_t* masks[6] = {};
  std::uint32_t* bits[6] = {};
  for (int kind = 1; kind < 6; ++kind) {
    if (kind != 3 && !model.Subsolar) continue;
    masks[kind] = cairo_image_surface_create(CAIRO_FORMAT_A1, size, size);
    cairo_surface_flush(masks[kind]);
    bits[kind] = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(masks[kind]));
  }
  const std::size_t words = static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_A1, size) / 4);
  const SurfaceSampler sampler = PrepareSurfaceSampler(model);
  // One pixel in the map's units, and the map's X and Y of the masks' first pixel's centre.
  const double step = 1 / (dotsPerPoint * layout.Radius);
  const double firstX = ((left + 0.5) / dotsPerPoint - layout.CentreX) / layout.Radius;
  const double firstY = (layout.CentreY - (top + 0.5) / dotsPerPoint) / layout.Radius;
  // Every band-th row from first, by one thread: no two threads write one row.
  auto fillRows = [&](int first, int band, std::array<bool, 6>& used) {
    std::vector<Surface> row(static_cast<std::size_t>(size));
    for (int y = first; y < size; y += band) {
      double mapY = firstY - y * step;
      // Only the row's pixels inside the disc: the rest is clipped away.
      double half = std::sqrt(std::max(0.0, 1 - mapY * mapY));
      int from = std::max(0, static_cast<int>(std::floor((-half - firstX) / step)));
      int to = std::min(size - 1, static_cast<int>(std::ceil((half - firstX) / step)));
      if (from > to) continue;
      SampleRow(sampler, mapY, firstX + from * step, step, to - from + 1, row.data());
      for (int x = from; x <= to; ++x) {
        const Surface& surface = row[static_cast<std::size_t>(x - from)];
        if (surface.Ground == GroundKind::Outside) continue;
        int light = surface.Light == LightKind::Day ? 0 : surface.Light == LightKind::GreyLine ? 1 : 2;
        int kind = (surface.Ground == GroundKind::Land ? 3 : 0) + light;
        if (kind == 0 || bits[kind] == nullptr) continue;  // the disc's own fill
        used[static_cast<std::size_t>(kind)] = true;
        // A1 packs 32 pixels a word, the first in the word's lowest bit on a
        // little-endian machine and in its highest on a big-endian one.
        unsigned shift = std::endian::native == std::endian::little ? (x & 31) : 31 - (x & 31);
        bits[kind][static_cast<std::size_t>(y) * words + static_cast<std::size_t>(x >> 5)] |= 1u << shift;
      }
    }
  };
  // A large page's rows shared among the processors, a few hundred rows
  // each at least.
  int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  threads = std::max(1, std::min(threads, size / 256));
  std::vector<std::array<bool, 6>> used(static_cast<std::size_t>(threads), std::array<bool, 6>{});
  {
    std::vector<std::jthread> workers;
    for (int t = 1; t < threads; ++t)
      workers.emplace_back(fillRows, t, threads, std::ref(used[static_cast<std::size_t>(t)]));
    fillRows(0, threads, used[0]);
  }
  for (int kind = 1; kind < 6; ++kind) {
    bool any =
        std::any_of(used.begin(), used.end(), [kind](const auto& u) { return u[static_cast<std::size_t>(kind)]; });
    if (masks[kind] != nullptr && !any) {
      cairo_surface_destroy(masks[kind]);
      masks[kind] = nullptr;
    }
  }
  cairo_save(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  SetColor(cr, SeaDay);
  cairo_paint(cr);
  cairo_scale(cr, 1 / dotsPerPoint, 1 / dotsPerPoint);
  cairo_translate(cr, left, top);
  for (int kind = 1; kind < 6; ++kind) {
    if (masks[kind] == nullptr) continue;
    cairo_surface_mark_dirty(masks[kind]);
    SetColor(cr, colors[kind]);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(masks[kind]);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(masks[kind]);
  }
  cairo_restore(cr);
}

// The page's point of a map point.
struct PagePoint {
  double X, Y;
};

PagePoint OnPage(const MapPageLayout& layout, MapPoint point) {
  return {layout.CentreX + point.X * layout.Radius, layout.CentreY - point.Y * layout.Radius};
}

void StrokeLines(cairo_t* cr, const MapPageLayout& layout, const std::vector<MapLine>& lines, Rgb color, double width) {
  cairo_save(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  SetColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Points closer than a third of a point to the last one drawn add nothing
  // that paper shows.
  constexpr double Finest = 1.0 / 3;
  for (const MapLine& line : lines) {
    PagePoint last = OnPage(layout, line.front());
    cairo_move_to(cr, last.X, last.Y);
    for (std::size_t i = 1; i < line.size(); ++i) {
      PagePoint next = OnPage(layout, line[i]);
      bool end = i + 1 == line.size();
      if (!end && std::fabs(next.X - last.X) < Finest && std::fabs(next.Y - last.Y) < Finest) continue;
      cairo_line_to(cr, next.X, next.Y);
      last = next;
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Text from a point on its baseline, made smaller where it would be wider
// than width.
void ShowText(cairo_t* cr, double x, double y, const std::string& text, double size, double width, bool bold = false) {
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  if (extents.x_advance > width) cairo_set_font_size(cr, size * width / extents.x_advance);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// The lines of text broken between words so that each fits width (a word
// wider than width on a line of its own).
std::vector<std::string> WrappedLines(cairo_t* cr, const std::string& text, double size, double width, bool bold) {
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    std::string longer = line.empty() ? word : line + " " + word;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, longer.c_str(), &extents);
    if (!line.empty() && extents.x_advance > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Text centred on a point.
void ShowCentred(cairo_t* cr, double x, double y, const std::string& text, double size) {
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y - extents.height / 2 - extents.y_bearing);
  cairo_show_text(cr, text.c_str());
}

struct Box {
  double X0, Y0, X1, Y1;
  bool Overlaps(const Box& other) const { return X0 < other.X1 && other.X0 < X1 && Y0 < other.Y1 && other.Y0 < Y1; }
};

// The box that text centred on a point takes.
Box CentredBox(cairo_t* cr, double x, double y, const std::string& text, double size) {
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return {x - extents.width / 2, y - extents.height / 2, x + extents.width / 2, y + extents.height / 2};
}

// The range rings: the finest step of the unit whose rings stand at least
// half an inch apart on the page (A4 and Letter: every 2500 miles or 5000
// km; A2: every 1000 miles or 2000 km).
constexpr double RingSpacing = 36;
constexpr int MileSteps[] = {1000, 2500, 5000};
constexpr int KilometreSteps[] = {2000, 5000, 10000};

std::vector<MapRing> PageRings(RangeUnit unit, double radius, int& step) {
  bool miles = unit == RangeUnit::Miles;
  const int* steps = miles ? MileSteps : KilometreSteps;
  auto distance = [miles](int figure) { return DistanceOfMiles(miles ? figure : figure / KilometresPerMile); };
  step = steps[2];
  for (int i = 0; i < 3; ++i) {
    if (distance(steps[i]) * radius >= RingSpacing) {
      step = steps[i];
      break;
    }
  }
  std::vector<MapRing> rings;
  for (int figure = step; distance(figure) < 1; figure += step) rings.push_back({distance(figure), figure});
  return rings;
}

constexpr double RingFigureSize = 5.5;

std::string RingFigure(const MapRing& ring, RangeUnit unit) {
  return std::to_string(ring.Figure) + (unit == RangeUnit::Miles ? " mi" : " km");
}

constexpr double DotRadius = 0.8;

// Where each ring's figure stands: where the ring crosses the way due
// north-east (clear of the north line), or, where a place's dot would stand
// on it there, the first of the other diagonals and the ways between them
// where none does.
std::vector<PagePoint> RingFigurePoints(cairo_t* cr, const MapModel& model, const MapPageLayout& layout,
                                        const std::vector<MapRing>& rings) {
  const double s = layout.Scale;
  std::vector<Box> dots;
  for (const MapPlace& place : model.Places) {
    if (!HasMapPoint(place.Point)) continue;
    PagePoint dot = OnPage(layout, place.Point);
    dots.push_back({dot.X - DotRadius * s, dot.Y - DotRadius * s, dot.X + DotRadius * s, dot.Y + DotRadius * s});
  }
  const double bearings[] = {45, 135, 225, 315, 22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5};
  std::vector<PagePoint> points;
  for (const MapRing& ring : rings) {
    double radius = ring.Distance * layout.Radius;
    auto at = [&](double bearing) {
      double angle = bearing * std::numbers::pi / 180;
      return PagePoint{layout.CentreX + radius * std::sin(angle), layout.CentreY - radius * std::cos(angle)};
    };
    PagePoint chosen = at(bearings[0]);
    for (double bearing : bearings) {
      PagePoint point = at(bearing);
      Box box = CentredBox(cr, point.X, point.Y, RingFigure(ring, model.Unit), RingFigureSize * s);
      if (std::none_of(dots.begin(), dots.end(), [&box](const Box& dot) { return box.Overlaps(dot); })) {
        chosen = point;
        break;
      }
    }
    points.push_back(chosen);
  }
  return points;
}

void DrawRingsAndScale(cairo_t* cr, const MapPageLayout& layout, const std::vector<MapRing>& rings,
                       const std::vector<PagePoint>& figures, RangeUnit unit) {
  const double s = layout.Scale;
  SetColor(cr, Rings);
  cairo_set_line_width(cr, 0.5 * s);
  for (std::size_t i = 0; i < rings.size(); ++i) {
    double radius = rings[i].Distance * layout.Radius;
    cairo_new_sub_path(cr);
    cairo_arc(cr, layout.CentreX, layout.CentreY, radius, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    ShowCentred(cr, figures[i].X, figures[i].Y, RingFigure(rings[i], unit), RingFigureSize * s);
  }
  // The rim, and the bearing scale outside it: ticks every 5 degrees, longer
  // with a figure every 30.
  SetColor(cr, Ink);
  cairo_set_line_width(cr, 0.8 * s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.4 * s);
  for (int bearing = 0; bearing < 360; bearing += 5) {
    double angle = bearing * std::numbers::pi / 180;
    double length = (bearing % 30 == 0 ? 6 : 3) * s;
    double sin = std::sin(angle);
    double cos = std::cos(angle);
    cairo_move_to(cr, layout.CentreX + layout.Radius * sin, layout.CentreY - layout.Radius * cos);
    cairo_line_to(cr, layout.CentreX + (layout.Radius + length) * sin, layout.CentreY - (layout.Radius + length) * cos);
    cairo_stroke(cr);
    if (bearing % 30 == 0) {
      double at = layout.Radius + 12 * s;
      ShowCentred(cr, layout.CentreX + at * sin, layout.CentreY - at * cos, std::to_string(bearing), 7 * s);
    }
  }
}

bool HasPoint(const MapPlace& place) { return HasMapPoint(place.Point); }

// The one place with its paths drawn is the same place as a row of the model.
bool SamePlace(const MapPlace& a, const MapPlace& b) {
  return a.Prefix == b.Prefix && a.Position.Latitude == b.Position.Latitude &&
         a.Position.Longitude == b.Position.Longitude;
}

// Every place with a position a dot, with its prefix to the right of it
// where the prefix overlaps no prefix placed before, no other dot and no
// ring's figure; the others left out. The place whose paths are drawn is
// labelled first, so that its label always stands (as does a place of its
// own when the model does not hold it). The boxes of the labels drawn are
// added to taken.
void DrawPlaces(cairo_t* cr, const MapModel& model, const std::optional<MapPlace>& pathPlace, MapPageLayout& layout,
                std::vector<Box>& taken) {
  const double s = layout.Scale;
  const double dotRadius = DotRadius * s;
  std::vector<const MapPlace*> order;
  const bool pathFirst = pathPlace && HasPoint(*pathPlace);
  if (pathFirst) order.push_back(&*pathPlace);
  for (const MapPlace& place : model.Places) {
    if (!HasPoint(place) || (pathPlace && SamePlace(place, *pathPlace))) continue;
    order.push_back(&place);
  }
  std::vector<Box> dots;
  SetColor(cr, Ink);
  for (const MapPlace* place : order) {
    PagePoint dot = OnPage(layout, place->Point);
    dots.push_back({dot.X - dotRadius, dot.Y - dotRadius, dot.X + dotRadius, dot.Y + dotRadius});
    cairo_new_sub_path(cr);
    cairo_arc(cr, dot.X, dot.Y, dotRadius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, LabelSize * s);
  for (std::size_t index = 0; index < order.size(); ++index) {
    const MapPlace& place = *order[index];
    const Box ownDot = dots[index];
    if (place.Prefix.empty()) continue;
    // The file's PC characters as their glyphs.
    std::string label = PcTextToUtf8(place.Prefix, false);
    PagePoint dot = OnPage(layout, place.Point);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    double x = dot.X + LabelGap * s;
    double y = dot.Y - extents.height / 2 - extents.y_bearing;
    auto boxAt = [&](double left) {
      return Box{left + extents.x_bearing, y + extents.y_bearing, left + extents.x_bearing + extents.width,
                 y + extents.y_bearing + extents.height};
    };
    // Within the rim, never over the bearing scale: left of the dot where
    // the right would leave the disc.
    auto inDisc = [&layout](const Box& b) {
      for (double cx : {b.X0, b.X1}) {
        for (double cy : {b.Y0, b.Y1}) {
          if (std::hypot(cx - layout.CentreX, cy - layout.CentreY) > layout.Radius) return false;
        }
      }
      return true;
    };
    Box box = boxAt(x);
    if (!inDisc(box)) {
      x = dot.X - LabelGap * s - extents.x_advance;
      box = boxAt(x);
    }
    if (!inDisc(box)) {
      // Under the dot, as at the rim's top where the antipode stands.
      x = dot.X - extents.x_advance / 2;
      y += extents.height + LabelGap * s;
      box = boxAt(x);
    }
    if (!inDisc(box)) {
      ++layout.LeftOut;
      continue;
    }
    auto overlaps = [&box](const Box& other) { return box.Overlaps(other); };
    bool onDot = std::any_of(dots.begin(), dots.end(), [&](const Box& other) {
      return !(other.X0 == ownDot.X0 && other.Y0 == ownDot.Y0) && box.Overlaps(other);
    });
    if (index > 0 || !pathFirst) {
      if (onDot || std::any_of(taken.begin(), taken.end(), overlaps)) {
        ++layout.LeftOut;
        continue;
      }
    }
    taken.push_back(box);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, label.c_str());
    ++layout.Labelled;
  }
  taken.insert(taken.end(), dots.begin(), dots.end());
  layout.Drawn = static_cast<int>(std::count_if(model.Places.begin(), model.Places.end(), HasPoint));
}

void DrawStation(cairo_t* cr, const MapPageLayout& layout) {
  const double s = layout.Scale;
  SetColor(cr, StationMark);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, 2.2 * s, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.6 * s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, 4.5 * s, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
}

// A path as the screen draws it: the short one solid on top of the long one
// dashed, clipped to the disc, and a ring round the place.
void DrawPath(cairo_t* cr, const MapModel& model, const MapPlace& place, const MapPageLayout& layout) {
  if (!HasPoint(place)) return;
  const double s = layout.Scale;
  cairo_save(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto stroke = [&](const MapLine& line) {
    PagePoint from = OnPage(layout, line.front());
    cairo_move_to(cr, from.X, from.Y);
    for (std::size_t i = 1; i < line.size(); ++i) {
      PagePoint to = OnPage(layout, line[i]);
      cairo_line_to(cr, to.X, to.Y);
    }
    cairo_stroke(cr);
  };
  if (PathKindOf(model, place) == PathKind::Directions) {
    MapPaths paths = PathsTo(place);
    const double dashes[] = {4 * s, 2.5 * s};
    SetColor(cr, LongPathInk);
    cairo_set_line_width(cr, 1.1 * s);
    cairo_set_dash(cr, dashes, 2, 0);
    stroke(paths.LongFromCentre);
    stroke(paths.LongToPlace);
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColor(cr, ShortPathInk);
    cairo_set_line_width(cr, 1.4 * s);
    stroke(paths.Short);
  }
  PagePoint at = OnPage(layout, place.Point);
  SetColor(cr, LongPathInk);
  cairo_set_line_width(cr, 0.7 * s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, at.X, at.Y, 3.2 * s, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The Maidenhead grid's lines, under the places: a square's lines where its
// sides are at least SquareRoom long on the page (about a millimetre: A2
// has room for the squares round the station, A4 only where the projection
// stretches them far from it).
constexpr double SquareRoom = 2.5;

void DrawGridLines(cairo_t* cr, const MaidenheadGrid& grid, const MapPageLayout& layout) {
  const double s = layout.Scale;
  StrokeLines(cr, layout, grid.SquareLines, SquareLines, 0.12 * s);
  StrokeLines(cr, layout, grid.FieldLines, FieldLines, 0.3 * s);
}

// The fields' letters at their centres, over the places: each where it
// overlaps no label, dot, figure or field's letters already drawn (round the
// poles, where the fields meet, most are left out).
void DrawFieldNames(cairo_t* cr, const MaidenheadGrid& grid, MapPageLayout& layout, std::vector<Box>& taken) {
  const double size = 6.5 * layout.Scale;
  SetColor(cr, FieldNameInk);
  // The station's mark and its ring: the station's own field is named just below them.
  const double markReach = (4.5 + 0.6) * layout.Scale;
  const Box station{layout.CentreX - markReach, layout.CentreY - markReach, layout.CentreX + markReach,
                    layout.CentreY + markReach};
  for (const MaidenheadLabel& field : grid.FieldNames) {
    if (std::hypot(field.Point.X, field.Point.Y) > 0.97) continue;
    PagePoint at = OnPage(layout, field.Point);
    Box box = CentredBox(cr, at.X, at.Y, field.Name, size);
    auto free = [&taken](const Box& candidate) {
      return std::none_of(taken.begin(), taken.end(),
                          [&candidate](const Box& other) { return candidate.Overlaps(other); });
    };
    if (box.Overlaps(station)) {
      // Below the mark, else above, right or left of it, then as far again,
      // where no label is.
      // The gap leaves room for the letters' ascent and descent beyond their ink.
      const double height = box.Y1 - box.Y0;
      const double gap = layout.Scale + 0.3 * height;
      std::vector<std::array<double, 2>> moves;
      for (int farther = 0; farther < 4; ++farther) {
        double more = farther * height;
        moves.push_back({0, station.Y1 + gap + more - box.Y0});
        moves.push_back({0, station.Y0 - gap - more - box.Y1});
        moves.push_back({station.X1 + gap + more - box.X0, 0});
        moves.push_back({station.X0 - gap - more - box.X1, 0});
      }
      bool placed = false;
      for (const auto& move : moves) {
        Box moved{box.X0 + move[0], box.Y0 + move[1], box.X1 + move[0], box.Y1 + move[1]};
        if (!free(moved)) continue;
        at.X += move[0];
        at.Y += move[1];
        box = moved;
        placed = true;
        break;
      }
      if (!placed) continue;
    }
    if (!free(box)) continue;
    ShowCentred(cr, at.X, at.Y, field.Name, size);
    taken.push_back(box);
    ++layout.FieldsNamed;
  }
}

std::string MomentText(std::chrono::sys_seconds moment) {
  std::string text = UtcDayText(std::chrono::floor<std::chrono::days>(moment));
  text += ' ';
  text += UtcClockText(moment);
  text += " UTC";
  return text;
}

// The path's line of the title block: both ways with their bearings and
// ranges, as the screen's status row gives them.
std::string PathLine(const MapModel& model, const MapPlace& place, const std::string& callsign) {
  BothPaths paths = LongPathOf(place.Beam, PathKindOf(model, place));
  bool miles = model.Unit == RangeUnit::Miles;
  auto range = [miles](int mi, int km) { return std::to_string(miles ? mi : km) + (miles ? " mi" : " km"); };
  // A callsign is named with its country's prefix and name: "DJ1ABC (DJ, Fed. Rep. of Germany)".
  std::string name = PcTextToUtf8(
      callsign.empty() ? place.Prefix + " " + place.Place : callsign + " (" + place.Prefix + ", " + place.Place + ")",
      false);
  switch (paths.Kind) {
    case PathKind::Directions:
      return "Short path (orange) to " + name + ": " + std::to_string(paths.ShortBearing) + "\u00b0 " +
             range(paths.ShortMiles, paths.ShortKilometres) + "; long path (red, dashed) " +
             std::to_string(paths.LongBearing) + "\u00b0 " + range(paths.LongMiles, paths.LongKilometres) + ".";
    case PathKind::StationItself: return name + " (ringed): the station itself, no direction.";
    case PathKind::Antipode: return name + " (ringed): the antipode, every direction a long path.";
    case PathKind::NoAnswer: break;
  }
  return name + ": no position on the globe.";
}

// The title block's lines: the station's two, then the small ones.
struct TitleLines {
  std::string Station;
  std::string LocatedAt;
  std::vector<std::string> Small;
};

TitleLines TitleOf(const MapModel& model, const MapPageText& text, const MapOverlays& overlays,
                   const MapPageLayout& layout) {
  TitleLines lines;
  // The station file's texts are PC characters: drawn as their glyphs.
  lines.Station = PcTextToUtf8(text.StationLine, false);
  lines.LocatedAt = PcTextToUtf8(text.LocatedAtLine, false);
  // Above the disc the explanation takes two whole lines; beside it, one
  // paragraph broken to the block's width.
  const std::string projection =
      "Azimuthal equidistant projection centred on the station: every straight line from the centre is a great "
      "circle,";
  const std::string meaning =
      "its direction the beam heading and its length the range; the rim is the antipode, half the globe away.";
  if (layout.TitleBeside) {
    lines.Small.push_back(projection + " " + meaning);
  } else {
    lines.Small.push_back(projection);
    lines.Small.push_back(meaning);
  }
  std::string unit = std::to_string(layout.RingStep) + (model.Unit == RangeUnit::Miles ? " statute miles" : " km");
  lines.Small.push_back("Drawn " + text.Date + ". Range rings every " + unit +
                        "; bearings in degrees east of true north.");
  lines.Small.push_back(model.Moment
                            ? "Day, night and the grey line (sunset to the Sun 6 degrees below the horizon) for " +
                                  MomentText(*model.Moment) + "."
                            : "A wall map: no time of day, no night drawn.");
  std::string sources = "Land and coastlines: " + text.WorldSource + " (GNU LGPL)";
  if (!model.World->Borders.empty()) sources += "; borders: " + model.World->BorderSource;
  lines.Small.push_back(PcTextToUtf8(sources + ". Prefixes: " + text.PrefixSource + ".", false));
  auto prefixes = [](int count) { return std::to_string(count) + (count == 1 ? " prefix" : " prefixes"); };
  std::string labels =
      prefixes(layout.Drawn) + (layout.Drawn == 1 ? ", a dot" : ", each a dot") + " with its prefix beside it";
  if (layout.LeftOut > 0) {
    labels += "; " + std::to_string(layout.LeftOut) + (layout.LeftOut == 1 ? " label is" : " labels are") +
              " left out where they would overlap others";
  }
  int withoutPosition = static_cast<int>(model.Places.size()) - layout.Drawn;
  if (withoutPosition > 0) labels += "; " + prefixes(withoutPosition) + " without a position on the globe not drawn";
  lines.Small.push_back(labels + ".");
  if (overlays.Path) lines.Small.push_back(PathLine(model, *overlays.Path, overlays.PathCallsign));
  if (overlays.Grid) {
    lines.Small.push_back(std::string("Maidenhead grid: the fields of 20 by 10 degrees lettered") +
                          (layout.GridSquares > 0 ? ", the squares of 2 by 1 degrees where the paper has room."
                                                  : "; the squares of 2 by 1 degrees need a larger paper."));
  }
  return lines;
}

// The title block: above the disc each line made smaller where it would be
// wider than the page; beside it each line broken between words.
void DrawTitle(cairo_t* cr, const TitleLines& lines, const MapPageLayout& layout) {
  SetColor(cr, Ink);
  const double s = layout.Scale;
  const double room = layout.TitleWidth;
  const double x = layout.TitleX;
  double y = layout.Margin + 13 * s;
  auto show = [&](const std::string& line, double size, double step, bool bold) {
    if (!layout.TitleBeside) {
      ShowText(cr, x, y, line, size, room, bold);
      y += step;
      return;
    }
    for (const std::string& part : WrappedLines(cr, line, size, room, bold)) {
      ShowText(cr, x, y, part, size, room, bold);
      y += step;
    }
  };
  show(lines.Station, 13 * s, 14 * s, true);
  show(lines.LocatedAt, 9.5 * s, 13 * s, false);
  // The small lines in one size: where one is too wide for the block (on A5
  // and A6), all of them as small as it must be.
  double small = 7.5 * s;
  if (!layout.TitleBeside) {
    cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 7.5 * s);
    for (const std::string& line : lines.Small) {
      cairo_text_extents_t extents;
      cairo_text_extents(cr, line.c_str(), &extents);
      if (extents.x_advance > room) small = std::min(small, 7.5 * s * room / extents.x_advance);
    }
  }
  for (const std::string& line : lines.Small) show(line, small, TitleLineStep * s, false);
}

// The layout at a scale: the disc as large as the page leaves room for.
MapPageLayout LayOutAt(double width, double height, int extraTitleLines, double s) {
  MapPageLayout layout;
  layout.Scale = s;
  // Half an inch, or an eighth of the shorter side where that is less (a
  // small picture; A6 and larger keep the half inch).
  const double margin = std::min(Margin, std::min(width, height) / 8);
  layout.Margin = margin;
  double scaleRoom = ScaleRoom * s;
  // The disc alone, fitted to the shorter side and centred.
  double fitted = std::max(10.0, std::min(width, height) / 2 - margin - scaleRoom);
  // A title block that would leave the disc smaller than this is left out.
  const double smallest = 0.8 * fitted;
  auto alone = [&]() {
    MapPageLayout bare = layout;
    bare.TitleShown = false;
    bare.Radius = fitted;
    bare.CentreX = width / 2;
    bare.CentreY = height / 2;
    bare.TitleX = margin;
    bare.TitleWidth = 0;
    return bare;
  };
  if (width > height) {
    // A wide page: the disc fitted to the height at the right, the title
    // block in the room left of it.
    double radius = (height - 2 * margin) / 2 - scaleRoom;
    double widest = (width - 2 * margin - NarrowestTitle * s - TitleGap * s) / 2 - scaleRoom;
    if (std::min(radius, widest) < smallest) return alone();
    layout.Radius = std::max(10.0, std::min(radius, widest));
    layout.CentreX = width - margin - scaleRoom - layout.Radius;
    layout.CentreY = height / 2;
    layout.TitleBeside = true;
    layout.TitleX = margin;
    layout.TitleWidth = layout.CentreX - layout.Radius - scaleRoom - TitleGap * s - margin;
    return layout;
  }
  double top = margin + (TitleHeight + extraTitleLines * TitleLineStep) * s;
  double availableWidth = width - 2 * margin;
  double availableHeight = height - top - margin;
  double radius = std::min(availableWidth, availableHeight) / 2 - scaleRoom;
  if (radius < smallest) return alone();
  layout.Radius = std::max(10.0, radius);
  layout.CentreX = width / 2;
  // Right under the title block, the room below it for the paper's own.
  layout.CentreY = top + scaleRoom + layout.Radius;
  layout.TitleX = margin;
  layout.TitleWidth = availableWidth;
  return layout;
}

}  // namespace

MapPageLayout LayOutMapPage(double width, double height, int extraTitleLines) {
  // The scale from the disc a scale of 1 leaves room for, then the layout
  // again at that scale (its title block and scale take more room).
  MapPageLayout first = LayOutAt(width, height, extraTitleLines, 1);
  double s = std::max(1.0, std::sqrt(first.Radius / ReferenceRadius));
  return s == 1 ? first : LayOutAt(width, height, extraTitleLines, s);
}

MapPageLayout DrawMapPage(cairo_t* cr, const MapModel& model, const MapPageText& text, double width, double height,
                          double rasterDotsPerPoint, const MapOverlays& overlays) {
  int extraLines = (overlays.Path ? 1 : 0) + (overlays.Grid ? 1 : 0);
  MapPageLayout layout = LayOutMapPage(width, height, extraLines);
  const double s = layout.Scale;
  std::vector<MapRing> rings = PageRings(model.Unit, layout.Radius, layout.RingStep);
  cairo_save(cr);
  // The text measured the same on every surface: no hinting of metrics to
  // the raster's pixels, so that a PNG leaves out the labels the PDF does.
  cairo_font_options_t* fonts = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fonts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fonts, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, fonts);
  cairo_font_options_destroy(fonts);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  PaintGround(cr, model, layout, rasterDotsPerPoint);
  StrokeLines(cr, layout, Graticule(model, 30), GridLines, 0.25 * s);
  StrokeLines(cr, layout, ProjectedShores(model), Coast, 0.3 * s);
  StrokeLines(cr, layout, ProjectedBorders(model), Border, 0.25 * s);
  MaidenheadGrid grid;
  if (overlays.Grid) {
    grid = MaidenheadGridOf(model, SquareRoom / layout.Radius);
    layout.GridSquares = grid.Squares;
    DrawGridLines(cr, grid, layout);
  }
  std::vector<PagePoint> figures = RingFigurePoints(cr, model, layout, rings);
  DrawRingsAndScale(cr, layout, rings, figures, model.Unit);
  if (overlays.Path) DrawPath(cr, model, *overlays.Path, layout);
  std::vector<Box> taken;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    taken.push_back(CentredBox(cr, figures[i].X, figures[i].Y, RingFigure(rings[i], model.Unit), RingFigureSize * s));
  }
  DrawPlaces(cr, model, overlays.Path, layout, taken);
  if (overlays.Grid) DrawFieldNames(cr, grid, layout, taken);
  DrawStation(cr, layout);
  if (layout.TitleShown) DrawTitle(cr, TitleOf(model, text, overlays, layout), layout);
  cairo_restore(cr);
  return layout;
}

}  // namespace tarvek
