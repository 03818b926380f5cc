#include "system/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>

#include "model/records/cp437.h"
#include "system/terminal/escape_sequences.h"

namespace tarvek {

namespace {

// PC colour numbers in the ANSI order: PC 1 is blue where ANSI 1 is red.
constexpr std::array<int, 8> ansiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void AppendRgb(std::string& out, int selector, std::uint32_t rgb) {
  out += ';';
  AppendNumber(out, selector);
  out += ";2;";
  AppendNumber(out, static_cast<int>((rgb >> 16) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>(rgb & 0xFF));
}

// How a monochrome adapter shows an attribute.
struct MonoLook {
  bool reverse, bright, underline, hidden, blink;
};

MonoLook MonoLookOf(std::uint16_t attribute) {
  int fg = AttributeForeground(attribute);
  int bg = AttributeBackground(attribute);
  MonoLook look{};
  look.blink = AttributeBlinks(attribute);
  look.reverse = (fg & 7) == 0 && bg == 7;
  look.bright = !look.reverse && fg >= 8;
  look.underline = !look.reverse && (fg & 7) == 1;
  look.hidden = !look.reverse && (fg & 7) == 0;
  return look;
}

// SGR parameters from the attribute the terminal has to the one wanted.
void AppendAttribute(std::string& out, RendererState& state, std::uint16_t wanted, ColorMode mode) {
  if (state.AttributeKnown && state.Attribute == wanted) return;
  std::string params;
  auto add = [&params](const std::string& p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (mode == ColorMode::Monochrome) {
    MonoLook look = MonoLookOf(wanted);
    // Any attribute that goes off needs a reset; then set what stays on.
    add("0");
    if (look.bright) add("1");
    if (look.underline) add("4");
    if (look.blink) add("5");
    if (look.reverse) add("7");
  } else {
    bool known = state.AttributeKnown;
    std::uint16_t had = state.Attribute;
    if (!known) add("0");
    if (!known || AttributeBlinks(had) != AttributeBlinks(wanted)) {
      if (AttributeBlinks(wanted)) add("5");
      else if (known) add("25");
    }
    int fg = AttributeForeground(wanted);
    // The grid's screens hold 8 backgrounds; a picture of the whole
    // terminal may hold all 16.
    int bg = AttributeFullBackground(wanted);
    if (!known || AttributeForeground(had) != fg) {
      if (mode == ColorMode::TrueColor) {
        std::string rgb;
        AppendRgb(rgb, 38, palette[fg]);
        add(rgb.substr(1));
      } else {
        add(std::to_string((fg >= 8 ? 90 : 30) + ansiOfPc[fg & 7]));
      }
    }
    if (!known || AttributeFullBackground(had) != bg) {
      if (mode == ColorMode::TrueColor) {
        std::string rgb;
        AppendRgb(rgb, 48, palette[bg]);
        add(rgb.substr(1));
      } else {
        add(std::to_string((bg >= 8 ? 100 : 40) + ansiOfPc[bg & 7]));
      }
    }
  }
  escape::AppendSelectGraphics(out, params);
  state.Attribute = wanted;
  state.AttributeKnown = true;
}

// Moves the cursor with the shorter of two sequences: forward along the row
// when the cursor's place is known and the target is to its right, else to
// the absolute cell.
void AppendMove(std::string& out, RendererState& state, int row, int column) {
  if (state.Row == row && state.Column == column) return;
  int forward = column - state.Column;
  bool canGoForward = state.Row == row && state.Column > 0 && forward > 0;
  if (canGoForward && escape::CursorForwardLength(forward) <= escape::CursorToLength(row, column)) {
    escape::AppendCursorForward(out, forward);
  } else {
    escape::AppendCursorTo(out, row, column);
  }
  state.Row = row;
  state.Column = column;
}

void AppendCell(std::string& out, RendererState& state, const Cell& cell, int row, int column, ColorMode mode) {
  AppendAttribute(out, state, cell.Attribute, mode);
  if (mode == ColorMode::Monochrome && MonoLookOf(cell.Attribute).hidden) {
    out += ' ';
  } else {
    out += PcGlyphUtf8(cell.Character);
  }
  state.Shown.At(row, column) = cell;
  // With autowrap off the cursor stays on the last column after it.
  bool last = column == state.Shown.Columns;
  state.Column = last ? 0 : column + 1;
  state.Row = last ? 0 : row;
}

// The cells wanted, of any size: a view of a grid or a picture.
struct CellView {
  int Rows = 0;
  int Columns = 0;
  const Cell* Cells = nullptr;
  const Cell& At(int row, int column) const { return Cells[(row - 1) * Columns + (column - 1)]; }
};

std::string RenderCells(const CellView& wanted, const CursorState& cursor, RendererState& state, ColorMode mode) {
  std::string out;
  if (!state.Valid || state.Shown.Rows != wanted.Rows || state.Shown.Columns != wanted.Columns) {
    state.AttributeKnown = false;
    AppendAttribute(out, state, 0x07, mode);
    out += escape::CursorHome;
    out += escape::EraseScreen;
    state.Row = 1;
    state.Column = 1;
    state.Shown = CellPicture(wanted.Rows, wanted.Columns);
    std::fill(state.Shown.Cells.begin(), state.Shown.Cells.end(), Cell{' ', 0x07});
    state.CursorShown = true;  // unknown: hide it for sure below
    state.Valid = true;
  }
  bool changes = !std::equal(state.Shown.Cells.begin(), state.Shown.Cells.end(), wanted.Cells);
  if (state.CursorShown && (changes || !cursor.Visible)) {
    out += escape::HideCursor;
    state.CursorShown = false;
  }
  if (changes) {
    for (int row = 1; row <= wanted.Rows; ++row) {
      int column = 1;
      while (column <= wanted.Columns) {
        if (wanted.At(row, column) == state.Shown.At(row, column)) {
          ++column;
          continue;
        }
        // Rewriting a few unchanged cells of the colour already set is
        // cheaper than a cursor move over them.
        if (state.Row == row && state.Column > 0 && state.Column < column && column - state.Column <= 3) {
          bool cheap = true;
          for (int c = state.Column; c < column; ++c) {
            if (wanted.At(row, c).Attribute != state.Attribute || PcGlyphUtf8(wanted.At(row, c).Character).size() > 1) {
              cheap = false;
            }
          }
          if (cheap && state.AttributeKnown) {
            for (int c = state.Column; c < column; ++c) AppendCell(out, state, wanted.At(row, c), row, c, mode);
          }
        }
        AppendMove(out, state, row, column);
        AppendCell(out, state, wanted.At(row, column), row, column, mode);
        ++column;
      }
    }
  }
  if (cursor.Visible) {
    AppendMove(out, state, cursor.Row, cursor.Column);
    if (!state.CursorShown) {
      out += escape::ShowCursor;
      state.CursorShown = true;
    }
  }
  return out;
}

}  // namespace

std::string RenderFrame(const ScreenGrid& wanted, const CursorState& cursor, RendererState& state, ColorMode mode) {
  return RenderCells({ScreenRows, ScreenColumns, wanted.Cells.data()}, cursor, state, mode);
}

std::string RenderPicture(const CellPicture& wanted, RendererState& state, ColorMode mode) {
  return RenderCells({wanted.Rows, wanted.Columns, wanted.Cells.data()}, CursorState{}, state, mode);
}

}  // namespace tarvek
