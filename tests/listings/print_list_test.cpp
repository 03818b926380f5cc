#include "screens/listings/print_list.h"
#include "model/records/station_text.h"

#include "runtime/theme/maker_texts.h"
#include "runtime/windows/frame_glyphs.h"
#include "tests/support/beam_output_test.h"
#include "tests/support/private_cups.h"

namespace tarvek {

namespace {

class PrintedListing : public BeamOutputTest {
 protected:
  // A printed line centred as the cover page centres it.
  static std::string Centred(std::string_view text) {
    int column = std::max((80 - static_cast<int>(text.size())) / 2, 1);
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
  }

  // The cover page for a station line and a position line, line by line.
  static std::vector<std::string> CoverPage(const std::string& stationLine, const std::string& locatedAt) {
    std::vector<std::string> lines(15, "");
    lines.push_back(Centred("TARVEK Version 1.0"));
    for (std::string_view maker : CoverMakerLines) lines.push_back(Centred(maker));
    lines.insert(lines.end(),
                 {"", "", Centred("This Bearing and Range listing printed exclusively for"), "", Centred(stationLine),
                  "", "", Centred(locatedAt), "", "", Centred("All bearings are computed to...."),
                  Centred("1) The named city, or"), Centred("2) The geographical center of the state or country"),
                  Centred("All bearings given are East of North"), Centred("All ranges given in statute miles"), "\f"});
    return lines;
  }

  // The list pages for the records, page by page (numbers from 1).
  std::vector<std::string> ListPages(const std::vector<std::pair<int, int>>& pages) const {
    std::vector<std::string> lines;
    for (auto [first, last] : pages) {
      lines.push_back("");
      lines.push_back(AtColumns({{3, "Prefix"}, {20, "QTH"}, {60, "Bearing"}, {72, "Range"}}));
      lines.push_back(std::string(80, '-'));
      for (int record = first; record <= last; ++record) {
        lines.push_back(ListLine(records_[static_cast<std::size_t>(record - 1)]));
      }
      lines.push_back("\f");
    }
    return lines;
  }

  std::vector<std::string> CoverOfLines(const std::vector<std::string>& lines) const {
    return {lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(36, static_cast<std::ptrdiff_t>(lines.size()))};
  }
};

}  // namespace

TEST_F(PrintedListing, NoticeScreensOnBothDisplays) {
  WritePrefixes(NumberedPrefixes(1));
  const FrameGlyphs& glyphs = FrameGlyphsOf(FrameStyle::DoubleOuterSingleInner);
  for (const Display& display : Displays) {
    SCOPED_TRACE(display.Name);
    backend->Monochrome = display.Monochrome;
    const ColorPair screen = display.Pick({14, 1}, {7, 0});
    const ColorPair window = display.Pick({14, 4}, {7, 0});
    backend->Frames.clear();
    RunChoice(BeamChoice::PrintedList, 1);

    // The first notice, as it stood while it waited for the paper.
    std::string_view paper = "Position paper in printer and press any key when ready.";
    auto waiting = std::find_if(backend->Frames.begin(), backend->Frames.end(), [&](const ScreenGrid& frame) {
      return RowText(frame, 11).substr(11, paper.size()) == paper;
    });
    ASSERT_NE(waiting, backend->Frames.end());
    const ScreenGrid& first = *waiting;
    EXPECT_EQ(first.At(9, 10).Character, static_cast<std::uint8_t>(glyphs.TopLeft));
    EXPECT_EQ(first.At(9, 68).Character, static_cast<std::uint8_t>(glyphs.TopRight));
    EXPECT_EQ(first.At(13, 10).Character, static_cast<std::uint8_t>(glyphs.BottomLeft));
    EXPECT_EQ(first.At(13, 68).Character, static_cast<std::uint8_t>(glyphs.BottomRight));
    EXPECT_EQ(first.At(14, 12), (Cell{219, Attr(0, 0)}));
    EXPECT_EQ(first.At(11, 12).Attribute, AttrOf(window));
    EXPECT_EQ(first.At(1, 1), (Cell{' ', AttrOf(screen)}));

    // The second notice stays, shown, while the list goes to the printer.
    const ScreenGrid& second = ConsoleScreen();
    EXPECT_EQ(backend->Frames.back(), second);
    EXPECT_EQ(second.At(8, 12).Character, static_cast<std::uint8_t>(glyphs.TopLeft));
    EXPECT_EQ(second.At(15, 66).Character, static_cast<std::uint8_t>(glyphs.BottomRight));
    EXPECT_EQ(second.At(16, 14), (Cell{219, Attr(0, 0)}));
    EXPECT_EQ(RowText(second, 10).substr(30, 18), "TARVEK Version 1.0");
    EXPECT_EQ(RowText(second, 13).substr(15, 48), "Please stand by while your list is being printed");
    EXPECT_EQ(second.At(13, 16).Attribute, AttrOf(window));
    EXPECT_EQ(second.At(1, 1), (Cell{' ', AttrOf(screen)}));
    EXPECT_EQ(RowText(second, 11).substr(12, 53), std::string(53, ' '));  // nothing of the first notice left
  }
}

TEST_F(PrintedListing, CoverPageLineByLine) {
  WritePrefixes(NumberedPrefixes(1));
  RunChoice(BeamChoice::PrintedList, 1);
  std::vector<std::string> lines = PrintedLines();
  std::vector<std::string> expected =
      CoverPage("Op W9XYZ Chicago IL USA", "Located at  41.93 Degrees N 87.82 Degrees W");
  EXPECT_EQ(CoverOfLines(lines), expected);
  EXPECT_EQ(lines[27], std::string(17, ' ') + "Located at  41.93 Degrees N 87.82 Degrees W");
  EXPECT_EQ(lines[15], std::string(30, ' ') + "TARVEK Version 1.0");
}

TEST_F(PrintedListing, StationAndPositionLinesAsBuilt) {
  WritePrefixes(NumberedPrefixes(1));
  struct Case {
    StationRecord Station;
    std::string StationLine;
    std::string LocatedAt;
  };
  for (const Case& c : {
           Case{ChicagoStation(), "Op W9XYZ Chicago IL USA", "Located at  41.93 Degrees N 87.82 Degrees W"},
           // South and east: the letter says it, the number has no sign,
           // the sign's place is a blank as it is for north and west.
           Case{MakeStationRecord("Ann Smith   ", "VK2ABC", "Sydney", "NS", "Australia", -33.87f, -151.21f),
                "Ann Smith VK2ABC Sydney NS Australia", "Located at  33.87 Degrees S 151.21 Degrees E"},
           Case{MakeStationRecord("Ken", "JA1ABC", "Tokyo", "", "Japan", 35.68f, -139.69f), "Ken JA1ABC Tokyo  Japan",
                "Located at  35.68 Degrees N 139.69 Degrees E"},
           Case{MakeStationRecord("Ana", "LU1ABC", "Buenos Aires", "BA", "Argentina", -34.6f, 58.38f),
                "Ana LU1ABC Buenos Aires BA Argentina", "Located at  34.6 Degrees S 58.38 Degrees W"},
           Case{MakeStationRecord("Zero", "K1A", "Accra", "", "Ghana", 0.0f, 0.0f), "Zero K1A Accra  Ghana",
                "Located at  0 Degrees N 0 Degrees W"},
           Case{MakeStationRecord("Edge", "A1", "Mid", "X", "Y", -0.5f, 179.99f), "Edge A1 Mid X Y",
                "Located at  .5 Degrees S 179.99 Degrees W"},
           Case{MakeStationRecord("Tiny", "A2", "Mid", "X", "Y", -1e-8f, -1e-8f), "Tiny A2 Mid X Y",
                "Located at  1E-08 Degrees S 1E-08 Degrees E"},
       }) {
    SCOPED_TRACE(c.StationLine);
    WriteStation(c.Station);
    printer->Bytes.clear();
    RunChoice(BeamChoice::PrintedList, 1);
    std::vector<std::string> lines = PrintedLines();
    ASSERT_GE(lines.size(), 36u);
    EXPECT_EQ(lines[24], Centred(c.StationLine));
    EXPECT_EQ(lines[27], Centred(c.LocatedAt));
    EXPECT_EQ(StationLine(c.Station), c.StationLine);
    EXPECT_EQ(LocatedAtLine(c.Station), c.LocatedAt);
  }
}

TEST_F(PrintedListing, StationLineWiderThanThePaperStartsInColumnOne) {
  WritePrefixes(NumberedPrefixes(1));
  // 86 and 81 characters run over the 80 columns of the paper onto the next
  // line; 80 fill the line exactly.
  for (std::size_t countryWidth : {25u, 20u, 19u}) {
    SCOPED_TRACE(countryWidth);
    StationRecord station = MakeStationRecord(std::string(25, 'N'), std::string(10, 'C'), std::string(20, 'T'), "SS",
                                              std::string(countryWidth, 'L'), 1, 1);
    std::string line = StationLine(station);
    ASSERT_EQ(line.size(), 61 + countryWidth);
    WriteStation(station);
    printer->Bytes.clear();
    RunChoice(BeamChoice::PrintedList, 1);
    std::vector<std::string> lines = PrintedLines();
    EXPECT_EQ(lines[24], line.substr(0, 80));
    std::size_t next = 25;
    if (line.size() > 80) {
      EXPECT_EQ(lines[next++], line.substr(80));
    }
    EXPECT_EQ(lines[next], "");
    EXPECT_EQ(lines[next + 2], Centred("Located at  1 Degrees N 1 Degrees W"));
  }
}

// Every record is printed, the last one too; a page that fills on the last
// record is closed by the one form feed that ends the list.
TEST_F(PrintedListing, PagesOf55LinesEachClosedByAFormFeed) {
  struct Case {
    int Records;
    std::vector<std::pair<int, int>> Pages;
  };
  for (const Case& c :
       {Case{1, {{1, 1}}}, Case{55, {{1, 55}}}, Case{56, {{1, 55}, {56, 56}}}, Case{57, {{1, 55}, {56, 57}}}}) {
    SCOPED_TRACE(c.Records);
    WritePrefixes(NumberedPrefixes(c.Records));
    printer->Bytes.clear();
    printer->JobsFinished = 0;
    RunChoice(BeamChoice::PrintedList, 1);
    std::vector<std::string> expected =
        CoverPage("Op W9XYZ Chicago IL USA", "Located at  41.93 Degrees N 87.82 Degrees W");
    std::vector<std::string> pages = ListPages(c.Pages);
    expected.insert(expected.end(), pages.begin(), pages.end());
    EXPECT_EQ(PrintedLines(), expected);
    // Every line ends, the last form feed's too; no trailing blanks but the
    // one after each number.
    EXPECT_EQ(printer->Bytes.substr(printer->Bytes.size() - 3), "\f\r\n");
    EXPECT_EQ(printer->JobsFinished, 1);
  }
}

TEST_F(PrintedListing, PrefixAndPlaceLoseTheirTrailingBlanks) {
  WritePrefixes({{"VP2VI", std::string(45, 'p'), 18.43, 64.62}, {"G", "London", 51.5, 0.12}});
  RunChoice(BeamChoice::PrintedList, 1);
  std::vector<std::string> lines = PrintedLines();
  ASSERT_EQ(lines.size(), 36u + 6u);
  EXPECT_EQ(lines[37], AtColumns({{3, "Prefix"}, {20, "QTH"}, {60, "Bearing"}, {72, "Range"}}));
  EXPECT_EQ(lines[39], AtColumns({{4, "VP2VI"},
                                  {15, std::string(45, 'p')},
                                  {60, NumberText(Expected(records_[0]).Bearing) + " "},
                                  {72, NumberText(Expected(records_[0]).Range) + " "}}));
  EXPECT_EQ(lines[40], "   G          London" + std::string(39, ' ') + " 48 " + std::string(8, ' ') + " 3954 ");
}

TEST_F(PrintedListing, RealPrintQueueReceivesTheWholeListing) {
  std::vector<PrefixRecord> records = NumberedPrefixes(57);
  records[56].Place =
      "Montr\x82"
      "al";  // a PC character above 127
  WritePrefixes(records);
  RunChoice(BeamChoice::PrintedList, 1);
  std::string memoryBytes = printer->Bytes;
  ASSERT_NE(memoryBytes.find("Montr\x82"
                             "al"),
            std::string::npos);

  std::string job = (workDirectory / "job").string();
  UseLpPrinter("cat > '" + job + "'");
  RunChoice(BeamChoice::PrintedList, 1);
  std::string expected = memoryBytes;
  expected.replace(expected.find('\x82'), 1, "\xc3\xa9");
  // A queue that says nothing of its kind gets the last form feed, and the
  // job ends on it.
  ASSERT_EQ(expected.substr(expected.size() - 3), "\f\r\n");
  expected.resize(expected.size() - 2);
  EXPECT_EQ(ReadFile(job), expected);
  EXPECT_EQ(PrintedLines(ReadFile(job)).size(), 36u + 3u + 55u + 1u + 3u + 2u + 1u);
}

TEST_F(PrintedListing, FailingPrintQueueEndsInTheFatalErrorReport) {
  WritePrefixes(NumberedPrefixes(3));
  UseLpPrinter("cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
  Press({"x"});  // the paper is in
  // A minute of the script's own time: lp fails long before it is over, so
  // the next key is typed at the report (a key typed while the program
  // waits for lp is dropped).
  Pause(60000);
  Press({"x"});  // the report's key
  ProgramOutcome outcome = RunBody([] { BeamList(BeamChoice::PrintedList, RangeUnit::Miles); });
  EXPECT_EQ(outcome.Status, 1);
  int reportRow = 0;
  for (int row = 1; row <= 24 && reportRow == 0; ++row) {
    if (Row(row).starts_with("Device fault in module TRVTEST at address ")) reportRow = row;
  }
  ASSERT_NE(reportRow, 0);
  // lp's own words name where it happened, wrapped at a blank within the screen.
  EXPECT_EQ(TrimTrailing(Row(reportRow)), "Device fault in module TRVTEST at address Printer: lp: Error - no default");
  EXPECT_EQ(TrimTrailing(Row(reportRow + 1)), "destination available.");
  EXPECT_EQ(TrimTrailing(Row(reportRow + 2)), "");
  EXPECT_EQ(TrimTrailing(Row(reportRow + 3)), "Hit any key to return to system");
}

// Bytes of a place name or a station field that are control characters on
// a printer (ESC, form feed, CR, LF, BEL and the other C0 bytes, DEL) print
// as their PC glyphs, as the screen shows them; the job's own line ends and
// form feeds are the only control bytes that reach lp.
TEST_F(PrintedListing, ControlBytesFromTheFilesPrintAsTheirGlyphs) {
  std::vector<PrefixRecord> records = NumberedPrefixes(3);
  records[0].Place =
      "Esc\x1b"
      "E reset";
  records[1].Place = "Eject\f here\r\nand\a bell";
  records[2].Prefix = "P\x01\x7f";
  records[2].Place = std::string("Nul\0 and \x1f", 10);
  WritePrefixes(records);
  WriteStation(
      MakeStationRecord("Op\x1b"
                        "c",
                        "W9\fXYZ", "Chi\rcago", "I\n", "US\aA", 41.93f, 87.82f));
  std::string job = (workDirectory / "job").string();
  UseLpPrinter("cat > '" + job + "'");
  RunChoice(BeamChoice::PrintedList, 1);
  std::string printed = ReadFile(job);

  EXPECT_NE(printed.find("Esc\u2190E reset"), std::string::npos) << "ESC prints as its arrow";
  EXPECT_NE(printed.find("Eject\u2640 here\u266a\u25d9and\u2022 bell"), std::string::npos);
  EXPECT_NE(printed.find("P\u263a\u2302"), std::string::npos);
  EXPECT_NE(printed.find("Nul  and \u25bc"), std::string::npos) << "NUL is a blank";
  EXPECT_NE(printed.find("Op\u2190c W9\u2640XYZ Chi\u266acago I\u25d9 US\u2022A"), std::string::npos);

  // Every control byte left is the job's own: CR LF line ends and the two
  // form feeds that end the cover page and the list page.
  std::size_t formFeeds = 0;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    auto c = static_cast<unsigned char>(printed[i]);
    if (c == '\f') {
      ++formFeeds;
    } else if (c == '\r') {
      EXPECT_EQ(printed.substr(i, 2), "\r\n") << "a CR only as part of a line end, at byte " << i;
    } else if (c == '\n') {
      EXPECT_EQ(i > 0 ? printed[i - 1] : ' ', '\r') << "an LF only as part of a line end, at byte " << i;
    } else {
      EXPECT_TRUE(c >= 0x20 && c != 0x7f) << "control byte " << int{c} << " at byte " << i;
    }
  }
  EXPECT_EQ(formFeeds, 2u);
  EXPECT_EQ(PrintedLines(printed).size(), 36u + 3u + 3u + 1u);
}

namespace {

// The cups-pdf driver: a PostScript printer whose pages become a PDF.
constexpr const char* CupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

}  // namespace

// On a real scheduler (one the test starts), a queue with a driver turns
// the job's text into pages: the form feeds between pages start new sheets,
// and none follows the last page, so each printed page is one sheet.
TEST_F(PrintedListing, QueueWithADriverPrintsOneSheetPerPage) {
  PrivateCups cups;
  if (!cups.Unavailable().empty()) GTEST_SKIP() << "no CUPS scheduler can run here: " << cups.Unavailable();
  ASSERT_TRUE(std::filesystem::exists(CupsPdfPpd)) << "the cups-pdf driver is missing (printer-driver-cups-pdf)";
  std::string failure;
  ASSERT_TRUE(cups.AddQueue("tarvek-pdf", CupsPdfPpd, cups.FileDevice("pdf.ps"), failure)) << failure;
  std::filesystem::path output = cups.OutputFile("pdf.ps");
  ASSERT_TRUE(cups.SetDefault("tarvek-pdf", failure)) << failure;
  UseSystemLp();

  struct Case {
    int Records;
    int Sheets;
  };
  // The cover and one list page; the cover and a list page that fills on
  // the last record; the cover and two list pages.
  for (Case c : {Case{47, 2}, Case{55, 2}, Case{57, 3}}) {
    SCOPED_TRACE(c.Records);
    WritePrefixes(NumberedPrefixes(c.Records));
    std::filesystem::remove(output);
    RunChoice(BeamChoice::PrintedList, 1);
    ASSERT_TRUE(cups.WaitUntilIdle(std::chrono::seconds(90))) << cups.ErrorLog();
    ASSERT_TRUE(std::filesystem::exists(output)) << cups.ErrorLog();
    EXPECT_EQ(PostScriptPages(output, failure), c.Sheets) << failure;
  }
}

// A raw queue hands the bytes to the printer as they are (here a network
// printer on a local port): there the last page needs its form feed to
// leave the printer.
TEST_F(PrintedListing, RawQueueGetsTheJobWithItsLastFormFeed) {
  PrivateCups cups;
  if (!cups.Unavailable().empty()) GTEST_SKIP() << "no CUPS scheduler can run here: " << cups.Unavailable();
  SocketPrinter device;
  ASSERT_FALSE(device.Uri().empty());
  std::string failure;
  ASSERT_TRUE(cups.AddQueue("tarvek-raw", "", device.Uri(), failure)) << failure;
  ASSERT_TRUE(cups.SetDefault("tarvek-raw", failure)) << failure;
  WritePrefixes(NumberedPrefixes(47));
  RunChoice(BeamChoice::PrintedList, 1);
  std::string listing = printer->Bytes;
  ASSERT_EQ(listing.substr(listing.size() - 3), "\f\r\n");

  UseSystemLp();
  RunChoice(BeamChoice::PrintedList, 1);
  ASSERT_TRUE(cups.WaitUntilIdle(std::chrono::seconds(90))) << cups.ErrorLog();
  // The job ends on its last form feed: a line end after it would feed the
  // next sheet.
  EXPECT_EQ(device.Received(), listing.substr(0, listing.size() - 2)) << cups.ErrorLog();
}

}  // namespace tarvek
