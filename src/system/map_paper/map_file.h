// The printed map as the bytes of a file: PDF, PNG or SVG, one page of the
// paper's size or a picture of so many pixels, drawn by DrawMapPage
// whatever the surface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "system/map_paper/map_page.h"
#include "system/map_paper/paper_size.h"

namespace tarvek {

enum class MapFormat { Pdf, Png, Svg };

// The format a file's ending names (.pdf, .png, .svg, in either case).
std::optional<MapFormat> FormatOfFile(const std::filesystem::path& path);

// A picture's resolution: dots per inch of the paper.
inline constexpr double PictureDotsPerInch = 150;

struct MapFile {
  std::vector<std::uint8_t> Bytes;
  MapPageLayout Layout;
  std::string Error;  // cairo's words when the surface failed; Bytes is then empty
};

// The map on one page of the paper.
MapFile RenderMapFile(MapFormat format, const MapModel& model, const MapPageText& text, const PaperSize& paper,
                      const MapOverlays& overlays = {});

// A screen's pictures: 96 pixels an inch, as a desktop takes them.
inline constexpr double ScreenPixelsPerInch = 96;
// The sides a picture may have, in pixels.
inline constexpr int SmallestPictureSide = 240;
inline constexpr int LargestPictureSide = 8192;

// The map as a picture of exactly width by height pixels (PNG, or SVG whose
// size is given in pixels), laid out as a page of that size at
// ScreenPixelsPerInch: 1920 by 1080 has the disc fitted to the height with
// the title block beside it. A PDF is drawn on a page of that size.
MapFile RenderMapPicture(MapFormat format, const MapModel& model, const MapPageText& text, int width, int height,
                         const MapOverlays& overlays = {});

// Lets go of what cairo and fontconfig keep for the rest of the process once
// text has been drawn (fonts, patterns, their caches), so that a memory
// checker finds nothing left; no map may be drawn after it.
void ReleaseDrawingCaches();

}  // namespace tarvek
