#include "system/map_paper/map_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>

namespace tarvek {

namespace {

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The page's own raster: two dots a point, finer than the world's grid at
// any paper size (a tenth of a degree is a third of a millimetre on A4).
constexpr double PaperDotsPerPoint = 2;

}  // namespace

std::optional<MapFormat> FormatOfFile(const std::filesystem::path& path) {
  std::string ending = path.extension().string();
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ending == ".pdf") return MapFormat::Pdf;
  if (ending == ".png") return MapFormat::Png;
  if (ending == ".svg") return MapFormat::Svg;
  return std::nullopt;
}

namespace {

// The page of width by height points on the format's surface; a PNG of
// pixelsPerPoint pixels a point (pixelWidth by pixelHeight where given), an
// SVG measured in pixels when svgInPixels.
MapFile Render(MapFormat format, const MapModel& model, const MapPageText& text, double width, double height,
               double pixelsPerPoint, int pixelWidth, int pixelHeight, bool svgInPixels, const MapOverlays& overlays) {
  MapFile file;
  cairo_surface_t* surface = nullptr;
  double scale = 1;
  switch (format) {
    case MapFormat::Pdf: surface = cairo_pdf_surface_create_for_stream(Collect, &file.Bytes, width, height); break;
    case MapFormat::Svg:
      if (svgInPixels) {
        scale = pixelsPerPoint;
        surface = cairo_svg_surface_create_for_stream(Collect, &file.Bytes, pixelWidth, pixelHeight);
        cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
      } else {
        surface = cairo_svg_surface_create_for_stream(Collect, &file.Bytes, width, height);
      }
      break;
    case MapFormat::Png:
      scale = pixelsPerPoint;
      // Rounded: Letter's 792 points at 150 an inch are 1650 pixels, though the product is a hair over it.
      if (pixelWidth == 0) pixelWidth = static_cast<int>(std::lround(width * scale));
      if (pixelHeight == 0) pixelHeight = static_cast<int>(std::lround(height * scale));
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
      break;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  // Paper's raster is as fine against the labels on every paper: a larger
  // paper, seen from farther, has as many dots under a label as A4.
  int extraLines = (overlays.Path ? 1 : 0) + (overlays.Grid ? 1 : 0);
  double paperDots = PaperDotsPerPoint / LayOutMapPage(width, height, extraLines).Scale;
  file.Layout = DrawMapPage(cr, model, text, width, height, format == MapFormat::Png ? scale : paperDots, overlays);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (format == MapFormat::Png && status == CAIRO_STATUS_SUCCESS) {
    status = cairo_surface_write_to_png_stream(surface, Collect, &file.Bytes);
  }
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    file.Bytes.clear();
    file.Error = cairo_status_to_string(status);
  }
  return file;
}

}  // namespace

MapFile RenderMapFile(MapFormat format, const MapModel& model, const MapPageText& text, const PaperSize& paper,
                      const MapOverlays& overlays) {
  return Render(format, model, text, paper.Width, paper.Height, PictureDotsPerInch / 72, 0, 0, false, overlays);
}

MapFile RenderMapPicture(MapFormat format, const MapModel& model, const MapPageText& text, int width, int height,
                         const MapOverlays& overlays) {
  const double pixelsPerPoint = ScreenPixelsPerInch / 72;
  return Render(format, model, text, width / pixelsPerPoint, height / pixelsPerPoint, pixelsPerPoint, width, height,
                true, overlays);
}

void ReleaseDrawingCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace tarvek
