/*
 * Matches A4 and Letter against built-in sizes in points and asks libpaper for the system's
 * choice, whose own measurements are used just for other names.
 */
#include "map_paper/paper_size.h"

#include <paper.h>

#include <cctype>
#include <cstdlib>

std::optional<PaperSize> PaperNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return PaperSize{"a4", 595.276, 841.89};
  if (lower == "letter") return PaperSize{"letter", 612, 792};
  return std::nullopt;
}

PaperSize SystemPaper() {
  PaperSize paper = *PaperNamed("a4");
  paperinit();
  char* name = systempapername();
  if (name != nullptr) {
    if (std::optional<PaperSize> known = PaperNamed(name)) {
      paper = *known;
    } else if (const struct paper* info = paperinfo(name)) {
      paper = PaperSize{name, paperpswidth(info), paperpsheight(info)};
    }
    // The name is the caller's to free, and only now: paperinfo and the PaperSize both read it
    // above.
    std::free(name);
  }
  paperdone();
  return paper;
}
