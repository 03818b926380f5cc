// The paper a printed map is laid out for: A4 or Letter as asked, else the
// system's default (Debian's /etc/papersize and PAPERSIZE, through libpaper).
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct PaperSize {
  std::string Name;  // "a4", "letter"
  double Width = 0;  // points (1/72 inch)
  double Height = 0;
};

// A4 or Letter by name, in either case; nothing for any other name.
std::optional<PaperSize> PaperNamed(std::string_view name);

// The system's default paper: libpaper's choice when it names A4 or Letter
// or another size it knows, else A4.
PaperSize SystemPaper();
