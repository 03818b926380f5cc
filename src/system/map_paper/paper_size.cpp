/*
 * Turns a paper's name into its size in points, from two built-in entries or from libpaper, whose
 * lookups stand between paperinit and paperdone. A name asked for and the system's default pass
 * through the same lower-case lookup. The default is then measured against the smallest paper, and
 * a failure comes back as text beside a usable size.
 */
#include "system/map_paper/paper_size.h"

#include <paper.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "model/typed/plain_text.h"

namespace tarvek {

namespace {

std::string Lower(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// libpaper's size of a name, between paperinit and paperdone.
std::optional<PaperSize> KnownPaper(const std::string& lower) {
  // These two are answered without libpaper, so PaperNamed can ask for them before paperinit.
  if (lower == "a4") return PaperSize{"a4", 595.276, 841.89};
  if (lower == "letter") return PaperSize{"letter", 612, 792};
  if (lower.empty()) return std::nullopt;
  const struct paper* info = paperinfo(lower.c_str());
  if (info == nullptr) return std::nullopt;
  return PaperSize{lower, paperpswidth(info), paperpsheight(info)};
}

}  // namespace

std::optional<PaperSize> PaperNamed(std::string_view name) {
  std::string lower = Lower(name);
  if (lower == "a4" || lower == "letter") return KnownPaper(lower);
  paperinit();
  std::optional<PaperSize> paper = KnownPaper(lower);
  paperdone();
  return paper;
}

std::string PaperTooSmall(const PaperSize& paper) {
  // The sides are sorted first, so a sheet of 419 x 297 points passes just as 297 x 419 does.
  double side = std::min(paper.Width, paper.Height);
  double length = std::max(paper.Width, paper.Height);
  if (side >= SmallestPaperSide && length >= SmallestPaperLength) return "";
  // Points to whole millimetres: 297 points give 297 * 25.4 / 72 = 104.8, shown as 105.
  auto mm = [](double points) { return std::to_string(static_cast<int>(std::lround(points * 25.4 / 72))); };
  return "\"" + PrintableLine(paper.Name) + "\" (" + mm(paper.Width) + " x " + mm(paper.Height) +
         " mm) is too small for the map";
}

SystemPaperChoice SystemPaper() {
  // The dereference holds because "a4" is a built-in entry and cannot come back empty.
  SystemPaperChoice choice{*PaperNamed("a4"), ""};
  paperinit();
  char* name = systempapername();
  if (name != nullptr) {
    const std::string named = name;
    std::free(name);
    if (std::optional<PaperSize> known = KnownPaper(Lower(named))) {
      // A paper that is too small stays in Paper with Error set; an unknown name leaves A4 there.
      choice.Paper = *known;
      if (std::string small = PaperTooSmall(choice.Paper); !small.empty())
        choice.Error = "the system's paper " + small + "; give --paper a4 or letter";
    } else {
      choice.Error =
          "the system's paper \"" + PrintableLine(named) + "\" is no size libpaper knows; give --paper a4 or letter";
    }
  }
  paperdone();
  return choice;
}

std::string PrintMediaName(const PaperSize& paper) {
  if (paper.Name == "a4") return "A4";
  std::string media = paper.Name;
  if (!media.empty()) media[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(media[0])));
  return media;
}

}  // namespace tarvek
