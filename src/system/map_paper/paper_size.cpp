#include "system/map_paper/paper_size.h"

#include <paper.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "model/typed/plain_text.h"

namespace tarvek {

std::optional<PaperSize> PaperNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return PaperSize{"a4", 595.276, 841.89};
  if (lower == "letter") return PaperSize{"letter", 612, 792};
  return std::nullopt;
}

SystemPaperChoice SystemPaper() {
  SystemPaperChoice choice{*PaperNamed("a4"), ""};
  paperinit();
  char* name = systempapername();
  if (name != nullptr) {
    const std::string named = name;
    std::free(name);
    if (std::optional<PaperSize> known = PaperNamed(named)) {
      choice.Paper = *known;
    } else if (const struct paper* info = paperinfo(named.c_str())) {
      choice.Paper = PaperSize{named, paperpswidth(info), paperpsheight(info)};
      double side = std::min(choice.Paper.Width, choice.Paper.Height);
      double length = std::max(choice.Paper.Width, choice.Paper.Height);
      if (side < SmallestPaperSide || length < SmallestPaperLength) {
        auto mm = [](double points) { return std::to_string(static_cast<int>(std::lround(points * 25.4 / 72))); };
        choice.Error = "the system's paper \"" + PrintableLine(named) + "\" (" + mm(choice.Paper.Width) + " x " +
                       mm(choice.Paper.Height) + " mm) is too small for the map; give --paper a4 or letter";
      }
    } else {
      choice.Error =
          "the system's paper \"" + PrintableLine(named) + "\" is no size libpaper knows; give --paper a4 or letter";
    }
  }
  paperdone();
  return choice;
}

}  // namespace tarvek
