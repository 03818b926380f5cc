// The paper a printed map is laid out for: A4 or Letter as asked, else the
// system's default (Debian's /etc/papersize and PAPERSIZE, through libpaper).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvek {

struct PaperSize {
  std::string Name;  // "a4", "letter"
  double Width = 0;  // points (1/72 inch)
  double Height = 0;
};

// A4 or Letter by name, in either case; nothing for any other name.
std::optional<PaperSize> PaperNamed(std::string_view name);

// The smallest paper a map is drawn on: A6, either way round.
inline constexpr double SmallestPaperSide = 297.0;  // points
inline constexpr double SmallestPaperLength = 419.0;

// The system's default paper: libpaper's choice when it names A4 or Letter
// or another size it knows and the map fits on (A6 or larger); A4 when the
// system names none. Error says why a paper it names cannot serve.
struct SystemPaperChoice {
  PaperSize Paper;
  std::string Error;
};
SystemPaperChoice SystemPaper();

}  // namespace tarvek
