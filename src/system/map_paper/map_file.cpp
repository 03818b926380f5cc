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

MapFile RenderMapFile(MapFormat format, const MapModel& model, const MapPageText& text, const PaperSize& paper) {
  MapFile file;
  cairo_surface_t* surface = nullptr;
  double scale = 1;
  switch (format) {
    case MapFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(Collect, &file.Bytes, paper.Width, paper.Height);
      break;
    case MapFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(Collect, &file.Bytes, paper.Width, paper.Height);
      break;
    case MapFormat::Png:
      scale = PictureDotsPerInch / 72;
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(paper.Width * scale)),
                                           static_cast<int>(std::ceil(paper.Height * scale)));
      break;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  file.Layout =
      DrawMapPage(cr, model, text, paper.Width, paper.Height, format == MapFormat::Png ? scale : PaperDotsPerPoint);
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

void ReleaseDrawingCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace tarvek
