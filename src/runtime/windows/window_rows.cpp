#include "runtime/windows/window_rows.h"

#include <algorithm>

namespace tarvek {

namespace {

enum RowKind {
  TopLine,
  SplitTopLine,
  BlankRow,
  SplitBlankRow,
  BandLine,
  BandLineTeeDown,
  BandLineTeeUp,
  CrossLine,
  BottomLine,
  SplitBottomLine,
};

// A window row number counted from row 1, from the last row h, or from the
// middle m = floor(h / 2).
enum RowBase { FromStart, FromEnd, FromMiddle };
struct RowRef {
  RowBase Base;
  int Offset;
};

struct RowSpan {
  RowRef From;
  RowRef To;
  RowKind Kind;
};

constexpr RowRef Row(int number) { return {FromStart, number}; }
constexpr RowRef End(int offset) { return {FromEnd, offset}; }
constexpr RowRef Mid(int offset) { return {FromMiddle, offset}; }

struct LayoutRows {
  int LeastHeight;
  std::vector<RowSpan> Spans;  // in the order they are composed
};

const std::vector<LayoutRows>& Layouts() {
  static const std::vector<LayoutRows> layouts = {
      // Plain
      {2, {{Row(1), Row(1), TopLine}, {Row(2), End(-1), BlankRow}, {End(0), End(0), BottomLine}}},
      // HeaderAndFooter
      {6,
       {{Row(1), Row(1), TopLine},
        {Row(2), Row(2), BlankRow},
        {Row(3), Row(3), BandLine},
        {Row(4), End(-3), BlankRow},
        {End(-2), End(-2), BandLine},
        {End(-1), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
      // Header
      {4,
       {{Row(1), Row(1), TopLine},
        {Row(2), Row(2), BlankRow},
        {Row(3), Row(3), BandLine},
        {Row(4), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
      // Footer
      {4,
       {{Row(1), Row(1), TopLine},
        {Row(2), End(-3), BlankRow},
        {End(-2), End(-2), BandLine},
        {End(-1), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
      // TwoColumns
      {2, {{Row(1), Row(1), SplitTopLine}, {Row(2), End(-1), SplitBlankRow}, {End(0), End(0), SplitBottomLine}}},
      // TwoRows
      {3,
       {{Row(1), Row(1), TopLine},
        {Row(2), Mid(0), BlankRow},
        {Mid(1), Mid(1), BandLine},
        {Mid(2), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
      // FourPanes
      {3,
       {{Row(1), Row(1), SplitTopLine},
        {Row(2), Mid(0), SplitBlankRow},
        {Mid(1), Mid(1), CrossLine},
        {Mid(2), End(-1), SplitBlankRow},
        {End(0), End(0), SplitBottomLine}}},
      // HeaderTwoColumns
      {4,
       {{Row(1), Row(1), TopLine},
        {Row(2), Row(2), BlankRow},
        {Row(3), Row(3), BandLineTeeDown},
        {Row(4), End(-1), SplitBlankRow},
        {End(0), End(0), SplitBottomLine}}},
      // TwoColumnsFooter
      {4,
       {{Row(1), Row(1), SplitTopLine},
        {Row(2), End(-3), SplitBlankRow},
        {End(-2), End(-2), BandLineTeeUp},
        {End(-1), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
      // HeaderTwoColumnsFooter
      {6,
       {{Row(1), Row(1), TopLine},
        {Row(2), Row(2), BlankRow},
        {Row(3), Row(3), BandLineTeeDown},
        {Row(4), End(-3), SplitBlankRow},
        {End(-2), End(-2), BandLineTeeUp},
        {End(-1), End(-1), BlankRow},
        {End(0), End(0), BottomLine}}},
  };
  return layouts;
}

int RowNumber(RowRef ref, int height) {
  switch (ref.Base) {
    case FromEnd: return height + ref.Offset;
    case FromMiddle: return height / 2 + ref.Offset;
    case FromStart: break;
  }
  return ref.Offset;
}

// A row with a junction on the divider: first, P x fill, junction, S x fill, last.
std::string SplitRow(char first, char fill, char junction, char last, PaneWidths panes) {
  std::string row(1, first);
  row.append(static_cast<std::size_t>(panes.Left), fill);
  row.push_back(junction);
  row.append(static_cast<std::size_t>(panes.Right), fill);
  row.push_back(last);
  return row;
}

// Without a column for the divider a split row is drawn as its plain kind.
RowKind WithoutDivider(RowKind kind) {
  switch (kind) {
    case SplitTopLine: return TopLine;
    case SplitBlankRow: return BlankRow;
    case BandLineTeeDown:
    case BandLineTeeUp:
    case CrossLine: return BandLine;
    case SplitBottomLine: return BottomLine;
    default: return kind;
  }
}

std::string RowOfKind(RowKind kind, const FrameGlyphs& g, int innerWidth) {
  int width = innerWidth + 2;
  PaneWidths panes = PaneWidthsFor(innerWidth);
  if (panes.Right < 0) kind = WithoutDivider(kind);
  switch (kind) {
    case TopLine: return LineRow(g.TopLeft, g.Horizontal, g.TopRight, width);
    case SplitTopLine: return SplitRow(g.TopLeft, g.Horizontal, g.TopTee, g.TopRight, panes);
    case BlankRow: return LineRow(g.Vertical, ' ', g.Vertical, width);
    case SplitBlankRow: return SplitRow(g.Vertical, ' ', g.InnerVertical, g.Vertical, panes);
    case BandLine: return LineRow(g.LeftTee, g.InnerHorizontal, g.RightTee, width);
    case BandLineTeeDown: return SplitRow(g.LeftTee, g.InnerHorizontal, g.InnerTopTee, g.RightTee, panes);
    case BandLineTeeUp: return SplitRow(g.LeftTee, g.InnerHorizontal, g.InnerBottomTee, g.RightTee, panes);
    case CrossLine: return SplitRow(g.LeftTee, g.InnerHorizontal, g.Cross, g.RightTee, panes);
    case BottomLine: return LineRow(g.BottomLeft, g.Horizontal, g.BottomRight, width);
    case SplitBottomLine: return SplitRow(g.BottomLeft, g.Horizontal, g.BottomTee, g.BottomRight, panes);
  }
  return {};
}

}  // namespace

PaneWidths PaneWidthsFor(int innerWidth) {
  if (innerWidth < 1) return {0, innerWidth - 1};
  if (innerWidth % 2 == 1) return {(innerWidth - 1) / 2, (innerWidth - 1) / 2};
  return {innerWidth / 2, innerWidth / 2 - 1};
}

namespace {

// The layout's index in the table; one outside the list counts as Plain.
std::size_t LayoutIndex(WindowLayout layout) {
  int index = static_cast<int>(layout);
  if (index < static_cast<int>(WindowLayout::Plain) || index > static_cast<int>(WindowLayout::HeaderTwoColumnsFooter)) {
    return 0;
  }
  return static_cast<std::size_t>(index);
}

}  // namespace

int LeastHeight(WindowLayout layout) { return Layouts()[LayoutIndex(layout)].LeastHeight; }

std::string LineRow(char first, char fill, char last, int width) {
  if (width < 1) return {};
  if (width == 1) return std::string(1, first);
  std::string row(1, first);
  row.append(static_cast<std::size_t>(width - 2), fill);
  row.push_back(last);
  return row;
}

std::vector<std::string> ComposeWindowRows(WindowLayout layout, const FrameGlyphs& glyphs, int height, int innerWidth) {
  if (height < 1) return {};
  std::size_t index = height < LeastHeight(layout) ? 0 : LayoutIndex(layout);
  std::vector<std::string> rows(static_cast<std::size_t>(height));
  for (const RowSpan& span : Layouts()[index].Spans) {
    int from = std::max(RowNumber(span.From, height), 1);
    int to = std::min(RowNumber(span.To, height), height);
    for (int row = from; row <= to; ++row) {
      rows[static_cast<std::size_t>(row - 1)] = RowOfKind(span.Kind, glyphs, innerWidth);
    }
  }
  return rows;
}

}  // namespace tarvek
