// The paper a printed map is laid out for: any paper libpaper knows by name
// (A4, Letter, A3, A2, tabloid, ledger, legal...), else the system's default
// (Debian's /etc/papersize and PAPERSIZE, through libpaper).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvek {

struct PaperSize {
  std::string Name;  // "a4", "letter", "a2", "tabloid", or a picture's "1920x1080"
  double Width = 0;  // points (1/72 inch)
  double Height = 0;
};

// A paper libpaper knows, by its name in any case (A4 and Letter to the
// hundredth of a point); nothing for a name it does not know.
std::optional<PaperSize> PaperNamed(std::string_view name);

// The smallest paper a map is drawn on: A6, either way round.
inline constexpr double SmallestPaperSide = 297.0;  // points
inline constexpr double SmallestPaperLength = 419.0;

// Why a paper is too small for the map ("\"a10\" (26 x 37 mm) is too small
// for the map"), or "" when the map fits on it.
std::string PaperTooSmall(const PaperSize& paper);

// The system's default paper: libpaper's choice when it names a size it
// knows and the map fits on (A6 or larger); A4 when the system names none.
// Error says why a paper it names cannot serve.
struct SystemPaperChoice {
  PaperSize Paper;
  std::string Error;
};
SystemPaperChoice SystemPaper();

// The name a print queue knows the paper by: "A4", "Letter", "A2", "Tabloid".
std::string PrintMediaName(const PaperSize& paper);

}  // namespace tarvek
