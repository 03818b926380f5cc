#include "screens/spots_page/spots_view.h"

#include <utility>

#include "model/spots/spot_filter.h"
#include "model/spots/spot_line.h"
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "runtime/windows/layout.h"

namespace tarvek {

namespace {

constexpr int FirstSpotRow = 5;
constexpr int KeysRow = 25;
constexpr const char* KeysLine = "\x18\x19 PgUp PgDn Home End  Enter place  / filter  B band  A tone  M map  Esc menu";

// A row of text from column 1, in a pair.
void PutRow(int row, const std::string& text, ColorPair pair) {
  SetColorPair(pair);
  MoveCursor(row, 1);
  std::string line = text.substr(0, ScreenColumns);
  line.resize(ScreenColumns, ' ');
  PrintText(Target::Screen, line, NoLineEnd);
}

}  // namespace

bool TakeSpotLines(SpotsView& view, const std::vector<std::string>& lines, std::chrono::sys_seconds now) {
  bool sound = false;
  for (const std::string& line : lines) {
    Spot spot;
    SpotLineKind kind = ParseSpotLine(line, spot);
    if (kind != SpotLineKind::Spot) {
      if (kind == SpotLineKind::TooLong) ++view.Board.PassedOver;
      continue;
    }
    SpotAnswer answer = AnswerSpotCall(view.Answerer, spot.Call);
    bool live = spot.Form == SpotForm::Live;
    if (AddSpot(view.Board, std::move(spot), std::move(answer), now) && live) sound = true;
  }
  DropOldSpots(view.Board, now);
  return sound;
}

void DrawSpotsPage(const SpotsView& view, std::chrono::sys_seconds now) {
  bool color = view.ColorFlag;
  ColorPair screen = SchemeColors(SchemeElement::ListScreen, color);
  SetColorPair(screen);
  ClearScreen();
  DrawTitleBar(color);
  const SpotsBoard& board = view.Board;
  SpotsHead head{view.Node, view.Call, view.State, board.Shown.size(), board.Spots.size(), SpotFilterText(board.Filter),
                 view.Tone};
  PutRow(2, SpotsHeadText(head), screen);
  PutRow(3, SpotsHeadingsText(view.Unit), screen);
  PutRow(4, std::string(ScreenColumns, '-'), screen);
  ColorPair fresh = SchemeColors(SchemeElement::SpotsRow, color);
  ColorPair old = SchemeColors(SchemeElement::SpotsOldRow, color);
  ColorPair selected = SchemeColors(SchemeElement::SpotsSelected, color);
  for (int i = 0; i < SpotsPageRows; ++i) {
    std::size_t index = board.Top + static_cast<std::size_t>(i);
    if (index >= board.Shown.size()) break;
    const BoardSpot& spot = board.Spots[board.Shown[index]];
    ColorPair pair = index == board.Selected ? selected : (SpotIsOld(spot, now) ? old : fresh);
    PutRow(FirstSpotRow + i, SpotRowText(spot, view.Unit), pair);
  }
  PutRow(KeysRow, view.Message.empty() ? std::string(KeysLine) : view.Message, screen);
}

}  // namespace tarvek
