#include "system/map_paper/map_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "model/records/cp437.h"
#include "model/typed/utc_date.h"

namespace tarvek {

namespace {

constexpr double Margin = 36;        // points: half an inch round the page
constexpr double TitleHeight = 104;  // the title block above the disc
constexpr double ScaleRoom = 18;     // outside the rim: the bearing scale's ticks and figures
constexpr const char* FontFamily = "DejaVu Sans";
constexpr double LabelSize = 5;  // the prefixes
constexpr double LabelGap = 1;   // from a place's dot to its prefix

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
constexpr Rgb GridLines{0.45, 0.45, 0.45};
constexpr Rgb Rings{0.25, 0.25, 0.25};
constexpr Rgb Ink{0, 0, 0};
constexpr Rgb StationMark{0.8, 0, 0};

void SetColor(cairo_t* cr, Rgb color) { cairo_set_source_rgb(cr, color.R, color.G, color.B); }

std::uint32_t Pixel(Rgb color) {
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return 0xFF000000u | (byte(color.R) << 16) | (byte(color.G) << 8) | byte(color.B);
}

// The raster's pixel of each ground in each light, made once.
struct GroundPixels {
  std::uint32_t Sea[3] = {Pixel(SeaDay), Pixel(SeaGrey), Pixel(SeaNight)};
  std::uint32_t Land[3] = {Pixel(LandDay), Pixel(LandGrey), Pixel(LandNight)};

  std::uint32_t Of(const Surface& surface) const {
    int light = surface.Light == LightKind::Day ? 0 : surface.Light == LightKind::GreyLine ? 1 : 2;
    return surface.Ground == GroundKind::Land ? Land[light] : Sea[light];
  }
};

// Land and sea, in the light of the map's moment, as a raster of the disc.
// Its pixels are those of a grid of dotsPerPoint a point laid from the
// page's corner (for a picture, the picture's own pixels), each the ground
// at its own centre, so that with nearest sampling the ground stands where
// the coastlines and the dots are drawn.
void PaintGround(cairo_t* cr, const MapModel& model, const MapPageLayout& layout, double dotsPerPoint) {
  int left = static_cast<int>(std::floor((layout.CentreX - layout.Radius) * dotsPerPoint));
  int top = static_cast<int>(std::floor((layout.CentreY - layout.Radius) * dotsPerPoint));
  int right = static_cast<int>(std::ceil((layout.CentreX + layout.Radius) * dotsPerPoint));
  int bottom = static_cast<int>(std::ceil((layout.CentreY + layout.Radius) * dotsPerPoint));
  int width = std::max(1, right - left);
  int height = std::max(1, bottom - top);
  // No alpha: the disc is clipped out of the raster below, so a PDF carries
  // one image and no mask.
  cairo_surface_t* raster = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(raster);
  unsigned char* data = cairo_image_surface_get_data(raster);
  int stride = cairo_image_surface_get_stride(raster);
  const GroundPixels pixels;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    double mapY = (layout.CentreY - (top + y + 0.5) / dotsPerPoint) / layout.Radius;
    for (int x = 0; x < width; ++x) {
      double mapX = ((left + x + 0.5) / dotsPerPoint - layout.CentreX) / layout.Radius;
      if (mapX * mapX + mapY * mapY > 1) {
        row[x] = 0xFFFFFFFF;  // outside the disc, clipped away
        continue;
      }
      row[x] = pixels.Of(SurfaceAt(model, {mapX, mapY}));
    }
  }
  cairo_surface_mark_dirty(raster);
  cairo_save(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_clip(cr);
  cairo_scale(cr, 1 / dotsPerPoint, 1 / dotsPerPoint);
  cairo_set_source_surface(cr, raster, left, top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(raster);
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

// The range rings' figures: where each stands, so that no prefix is set on one.
constexpr double RingFigureSize = 5.5;

std::string RingFigure(const MapRing& ring, RangeUnit unit) {
  return std::to_string(ring.Figure) + (unit == RangeUnit::Miles ? " mi" : " km");
}

PagePoint RingFigurePoint(const MapPageLayout& layout, const MapRing& ring) {
  // Where the ring crosses the way due north-east, clear of the north line.
  double radius = ring.Distance * layout.Radius;
  double angle = std::numbers::pi / 4;
  return {layout.CentreX + radius * std::sin(angle), layout.CentreY - radius * std::cos(angle)};
}

void DrawRingsAndScale(cairo_t* cr, const MapPageLayout& layout, RangeUnit unit) {
  SetColor(cr, Rings);
  cairo_set_line_width(cr, 0.5);
  for (const MapRing& ring : RangeRings(unit)) {
    double radius = ring.Distance * layout.Radius;
    cairo_new_sub_path(cr);
    cairo_arc(cr, layout.CentreX, layout.CentreY, radius, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    PagePoint figure = RingFigurePoint(layout, ring);
    ShowCentred(cr, figure.X, figure.Y, RingFigure(ring, unit), RingFigureSize);
  }
  // The rim, and the bearing scale outside it: ticks every 5 degrees, longer
  // with a figure every 30.
  SetColor(cr, Ink);
  cairo_set_line_width(cr, 0.8);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, layout.Radius, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.4);
  for (int bearing = 0; bearing < 360; bearing += 5) {
    double angle = bearing * std::numbers::pi / 180;
    double length = bearing % 30 == 0 ? 6 : 3;
    double sin = std::sin(angle);
    double cos = std::cos(angle);
    cairo_move_to(cr, layout.CentreX + layout.Radius * sin, layout.CentreY - layout.Radius * cos);
    cairo_line_to(cr, layout.CentreX + (layout.Radius + length) * sin, layout.CentreY - (layout.Radius + length) * cos);
    cairo_stroke(cr);
    if (bearing % 30 == 0) {
      double at = layout.Radius + 12;
      ShowCentred(cr, layout.CentreX + at * sin, layout.CentreY - at * cos, std::to_string(bearing), 7);
    }
  }
}

bool HasPoint(const MapPlace& place) { return HasMapPoint(place.Point); }

constexpr double DotRadius = 0.8;

// Every place with a position a dot, with its prefix to the right of it
// where the prefix overlaps no prefix placed before, no other dot and no
// ring's figure; the others left out.
void DrawPlaces(cairo_t* cr, const MapModel& model, MapPageLayout& layout) {
  std::vector<Box> taken;
  for (const MapRing& ring : RangeRings(model.Unit)) {
    PagePoint figure = RingFigurePoint(layout, ring);
    taken.push_back(CentredBox(cr, figure.X, figure.Y, RingFigure(ring, model.Unit), RingFigureSize));
  }
  std::vector<Box> dots;
  SetColor(cr, Ink);
  for (const MapPlace& place : model.Places) {
    if (!HasPoint(place)) continue;
    PagePoint dot = OnPage(layout, place.Point);
    dots.push_back({dot.X - DotRadius, dot.Y - DotRadius, dot.X + DotRadius, dot.Y + DotRadius});
    cairo_new_sub_path(cr);
    cairo_arc(cr, dot.X, dot.Y, DotRadius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
  cairo_select_font_face(cr, FontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, LabelSize);
  std::size_t dotIndex = 0;
  for (const MapPlace& place : model.Places) {
    if (!HasPoint(place)) continue;
    const Box ownDot = dots[dotIndex++];
    if (place.Prefix.empty()) continue;
    // The file's PC characters as their glyphs.
    std::string label = PcTextToUtf8(place.Prefix, false);
    PagePoint dot = OnPage(layout, place.Point);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    double x = dot.X + LabelGap;
    double y = dot.Y - extents.height / 2 - extents.y_bearing;
    Box box{x + extents.x_bearing, y + extents.y_bearing, x + extents.x_bearing + extents.width,
            y + extents.y_bearing + extents.height};
    auto overlaps = [&box](const Box& other) { return box.Overlaps(other); };
    bool onDot = std::any_of(dots.begin(), dots.end(), [&](const Box& other) {
      return !(other.X0 == ownDot.X0 && other.Y0 == ownDot.Y0) && box.Overlaps(other);
    });
    if (onDot || std::any_of(taken.begin(), taken.end(), overlaps)) {
      ++layout.LeftOut;
      continue;
    }
    taken.push_back(box);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, label.c_str());
    ++layout.Labelled;
  }
  layout.Drawn = static_cast<int>(dots.size());
}

void DrawStation(cairo_t* cr, const MapPageLayout& layout) {
  SetColor(cr, StationMark);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, 2.2, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.6);
  cairo_new_sub_path(cr);
  cairo_arc(cr, layout.CentreX, layout.CentreY, 4.5, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
}

std::string MomentText(std::chrono::sys_seconds moment) {
  std::string text = UtcDayText(std::chrono::floor<std::chrono::days>(moment));
  text += ' ';
  text += UtcClockText(moment);
  text += " UTC";
  return text;
}

void DrawTitle(cairo_t* cr, const MapModel& model, const MapPageText& text, const MapPageLayout& layout, double width) {
  SetColor(cr, Ink);
  const double room = width - 2 * Margin;
  const double small = 7.5;
  const double step = 9.5;
  double y = Margin + 13;
  // The station file's texts are PC characters: drawn as their glyphs.
  ShowText(cr, Margin, y, PcTextToUtf8(text.StationLine, false), 13, room, true);
  y += 14;
  ShowText(cr, Margin, y, PcTextToUtf8(text.LocatedAtLine, false), 9.5, room);
  y += 13;
  ShowText(cr, Margin, y,
           "Azimuthal equidistant projection centred on the station: every straight line from the centre is a great "
           "circle,",
           small, room);
  y += step;
  ShowText(cr, Margin, y,
           "its direction the beam heading and its length the range; the rim is the antipode, half the globe away.",
           small, room);
  y += step;
  std::string unit = model.Unit == RangeUnit::Miles ? "2500 statute miles" : "5000 km";
  ShowText(cr, Margin, y, "Drawn " + text.Date + ". Range rings every " + unit + "; bearings in degrees east of north.",
           small, room);
  y += step;
  std::string when = model.Moment
                         ? "Day, night and the grey line (sunset to the Sun 6 degrees below the horizon) for " +
                               MomentText(*model.Moment) + "."
                         : "A wall map: no time of day, no night drawn.";
  ShowText(cr, Margin, y, when, small, room);
  y += step;
  ShowText(cr, Margin, y,
           PcTextToUtf8(
               "Land and coastlines: " + text.WorldSource + " (GNU LGPL). Prefixes: " + text.PrefixSource + ".", false),
           small, room);
  y += step;
  auto prefixes = [](int count) { return std::to_string(count) + (count == 1 ? " prefix" : " prefixes"); };
  std::string labels =
      prefixes(layout.Drawn) + (layout.Drawn == 1 ? ", a dot" : ", each a dot") + " with its prefix beside it";
  if (layout.LeftOut > 0) {
    labels += "; " + std::to_string(layout.LeftOut) + (layout.LeftOut == 1 ? " label is" : " labels are") +
              " left out where they would overlap others";
  }
  int withoutPosition = static_cast<int>(model.Places.size()) - layout.Drawn;
  if (withoutPosition > 0) labels += "; " + prefixes(withoutPosition) + " without a position on the globe not drawn";
  ShowText(cr, Margin, y, labels + ".", small, room);
}

}  // namespace

MapPageLayout LayOutMapPage(double width, double height) {
  MapPageLayout layout;
  double top = Margin + TitleHeight;
  double availableWidth = width - 2 * Margin;
  double availableHeight = height - top - Margin;
  layout.Radius = std::max(10.0, std::min(availableWidth, availableHeight) / 2 - ScaleRoom);
  layout.CentreX = width / 2;
  // Right under the title block, the room below it for the paper's own.
  layout.CentreY = top + ScaleRoom + layout.Radius;
  return layout;
}

MapPageLayout DrawMapPage(cairo_t* cr, const MapModel& model, const MapPageText& text, double width, double height,
                          double rasterDotsPerPoint) {
  MapPageLayout layout = LayOutMapPage(width, height);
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
  StrokeLines(cr, layout, Graticule(model, 30), GridLines, 0.25);
  StrokeLines(cr, layout, ProjectedShores(model), Coast, 0.3);
  DrawRingsAndScale(cr, layout, model.Unit);
  DrawPlaces(cr, model, layout);
  DrawStation(cr, layout);
  DrawTitle(cr, model, text, layout, width);
  cairo_restore(cr);
  return layout;
}

}  // namespace tarvek
