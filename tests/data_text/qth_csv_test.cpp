// Reading and writing the prefix list: numbers, refusals, and the CSV round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/data_text/qth_csv.h"
#include "model/records/record_fields.h"

namespace tarvek {

namespace {

TEST(Degrees, ReadsPlainDecimalsOnly) {
  const std::vector<std::pair<std::string, double>> good = {
      {"0", 0}, {"41.93", 41.93}, {"-87.82", -87.82}, {"+5", 5}, {"007.50", 7.5}, {"-0", -0.0}, {"180", 180},
  };
  for (const auto& [text, value] : good) {
    std::optional<double> read = ParseDegrees(text);
    // ASSERT rather than EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, value) << text;
    // -0.0 == 0.0 is true, so the comparison above would let "-0" lose its sign; only the sign bit
    // shows it.
    EXPECT_EQ(std::signbit(*read), std::signbit(value)) << text;
  }
  // A digit is required on both sides of a point, at most one sign may lead, and no blank is
  // skipped. Exponents, "nan", "inf" and "0x10" are listed because strtod would take them.
  for (std::string bad :
       {"", "-", "+", ".5", "5.", "1e3", "4x.1", "1.2.3", " 5", "5 ", "--5", "+-5", "nan", "inf", "0x10", "1,5"}) {
    EXPECT_FALSE(ParseDegrees(bad)) << '"' << bad << '"';
  }
}

// Shortest means no more digits than are needed to get the same double back: 41.9 stays "41.9",
// while 0.1 + 0.2 differs from 0.3 in its last bits and needs 17 digits. 1e-7 must come out
// without an exponent, since ParseDegrees refuses one.
TEST(Degrees, WritesTheShortestTextThatReadsBack) {
  const std::vector<std::pair<double, std::string>> cases = {
      {41.9, "41.9"},      {-175.0, "-175"},           {0.0, "0"},
      {-0.0, "-0"},        {-12.43, "-12.43"},         {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "0.0000001"}, {123456789.0, "123456789"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(FormatDegrees(value), text);
    // This compares an optional with a double: an empty optional equals no value, so a refused
    // text fails here too.
    EXPECT_EQ(ParseDegrees(text), value) << text;
  }
  // A value no prefix list holds still formats as plain digits rather than failing.
  EXPECT_EQ(FormatDegrees(std::numeric_limits<double>::max()).size(), 309u);
}

// Ends with its own line break, so rows are appended directly.
const std::string Header = "prefix,place,latitude,longitude\n";

TEST(QthCsv, ReadsRecordsInFileOrder) {
  // The two rows differ on purpose: the first has a quoted comma and ends in CR LF, the second
  // ends with the text and has no line break at all.
  QthCsv csv = ParseQthCsv(Header + "W1,\"Boston, MA\",42.36,71.06\r\nVK2,Sydney,-33.87,-151.21");
  // The streamed part is evaluated only when the assertion fails, which is when Error holds a
  // value.
  ASSERT_FALSE(csv.Error) << csv.Error->Reason;
  ASSERT_EQ(csv.Records.size(), 2u);
  EXPECT_EQ(csv.Records[0].Prefix, "W1");
  EXPECT_EQ(csv.Records[0].Place, "Boston, MA");
  EXPECT_EQ(csv.Records[0].Latitude, 42.36);
  // Longitudes are west positive: Boston is 71.06 and Sydney, in the east, -151.21.
  EXPECT_EQ(csv.Records[0].Longitude, 71.06);
  EXPECT_EQ(csv.Records[1].Prefix, "VK2");
  EXPECT_EQ(csv.Records[1].Longitude, -151.21);
}

TEST(QthCsv, AcceptsAHeaderWithoutRecords) {
  // The second text lacks the line break after the header and must still count as a complete
  // header line.
  for (std::string text : {Header, std::string("prefix,place,latitude,longitude")}) {
    QthCsv csv = ParseQthCsv(text);
    EXPECT_FALSE(csv.Error);
    EXPECT_TRUE(csv.Records.empty());
  }
}

struct Refusal {
  std::string text;
  int line;
  // The whole message, compared exactly; rewording one in the parser means changing it here.
  std::string reason;
};

TEST(QthCsv, RefusesEachFaultWithItsLine) {
  // A valid row. Put before a faulty one it moves the expected line from 2 to 3, which shows that
  // lines are really counted; put first, it is refused for standing where the header belongs.
  const std::string ok = "K,United States,37.6,91.87\n";
  const std::vector<Refusal> cases = {
      {"", 1, "the first line must be the header prefix,place,latitude,longitude"},
      {"prefix,place,lat,lon\n" + ok, 1, "the first line must be the header prefix,place,latitude,longitude"},
      {ok, 1, "the first line must be the header prefix,place,latitude,longitude"},
      {Header + ok + "ABCDEF,Too long,1,1\n", 3, "prefix \"ABCDEF\" is longer than 5 characters"},
      {Header + ",No prefix,1,1\n", 2, "prefix is empty"},
      {Header + "w1,Lower case,1,1\n", 2, "prefix \"w1\" may hold only capital letters, digits and /"},
      {Header + "W 1,Blank,1,1\n", 2, "prefix \"W 1\" may hold only capital letters, digits and /"},
      {Header + "W1," + std::string(46, 'x') + ",1,1\n", 2,
       "place \"" + std::string(46, 'x') + "\" is longer than 45 characters"},
      {Header + "W1,,1,1\n", 2, "place is empty"},
      {Header + "W1,Sao Paulo \xc3\xa9,1,1\n", 2,
       "place \"Sao Paulo \xc3\xa9\" holds a character that is not printable ASCII"},
      {Header + "W1,Tab\there,1,1\n", 2, "place \"Tab\\x09here\" holds a character that is not printable ASCII"},
      // Control bytes are named, never sent to the terminal the message goes to.
      {Header + "W1,Esc\x1b[2Jhere,1,1\n", 2,
       "place \"Esc\\x1B[2Jhere\" holds a character that is not printable ASCII"},
      {Header + "W1,Boston ,1,1\n", 2, "place \"Boston \" begins or ends with a blank"},
      {Header + "W1, Boston,1,1\n", 2, "place \" Boston\" begins or ends with a blank"},
      {Header + ok + "KX,Lat,90.01,0\n", 3, "latitude 90.01 is outside -90..90"},
      {Header + "W1,Lat,-91,0\n", 2, "latitude -91 is outside -90..90"},
      {Header + "W1,Lon,0,180.5\n", 2, "longitude 180.5 is outside -180..180"},
      {Header + "W1,Lon,0,-181\n", 2, "longitude -181 is outside -180..180"},
      {Header + "W1,Lat,4x.1,0\n", 2, "latitude \"4x.1\" is not a decimal number"},
      {Header + "W1,Lon,0,\n", 2, "longitude \"\" is not a decimal number"},
      {Header + "W1,Lon,0,1e2\n", 2, "longitude \"1e2\" is not a decimal number"},
      {Header + "W1,Three,0\n", 2, "expected 4 fields (prefix,place,latitude,longitude), found 3"},
      {Header + "W1,Boston, MA,42.36,71.06\n", 2, "expected 4 fields (prefix,place,latitude,longitude), found 5"},
      {Header + ",,,\n" + "W1,Boston,42.36,71.06\n", 2, "blank line; only the last lines of the list may be blank"},
      {Header + ",Boston,42.36,71.06\n", 2, "prefix is empty"},
      // Blank lines end the list only where nothing but blank lines follows them.
      {Header + "\n" + ok, 2, "blank line; only the last lines of the list may be blank"},
      {Header + ok + " \t\r\n" + ok + "\n", 3, "blank line; only the last lines of the list may be blank"},
      // The forms spreadsheets write keep the line numbers of the file.
      {"\xEF\xBB\xBFprefix,place,lat,lon\r\n" + ok, 1,
       "the first line must be the header prefix,place,latitude,longitude"},
      {"\xEF\xBB\xBF" + Header + ok + "W1,Lat,91,0\r\n\r\n", 3, "latitude 91 is outside -90..90"},
      {"PREFIX,PLACE,LATITUDE,LONGITUDE\r\n" + ok + "\r\n" + ok + "\r\n\r\n", 3,
       "blank line; only the last lines of the list may be blank"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + Header + ok, 1,
       "the first line must be the header prefix,place,latitude,longitude"},
      {"prefix,place,latitude,longitude,\n" + ok, 1,
       "the first line must be the header prefix,place,latitude,longitude"},
      {"prefix place,latitude,longitude\n" + ok, 1,
       "the first line must be the header prefix,place,latitude,longitude"},
      {Header + "W1,\"Boston,42.36,71.06\n", 2, "quoted field 2 has no closing quote"},
      {Header + ok + "W1,Boston,1,1\n" + ok, 4, "duplicate prefix \"K\" (first on line 2)"},
  };
  for (const Refusal& c : cases) {
    QthCsv csv = ParseQthCsv(c.text);
    ASSERT_TRUE(csv.Error) << c.text;
    EXPECT_EQ(csv.Error->Line, c.line) << c.text;
    EXPECT_EQ(csv.Error->Reason, c.reason) << c.text;
    EXPECT_TRUE(csv.Records.empty());
  }
}

// The list as editors and spreadsheets save it reads as the same list.
TEST(QthCsv, ReadsTheFormsSpreadsheetsAndEditorsWrite) {
  const std::string rows = "W1,\"Boston, MA\",42.36,71.06\nVK2,Sydney,-33.87,-151.21\n";
  const std::string bom = "\xEF\xBB\xBF";
  // Expects bare line feeds; text that already had CR LF would come out with two carriage returns.
  auto crlf = [](std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  const std::vector<std::string> forms = {
      bom + Header + rows,
      Header + rows + "\n",
      Header + rows + "\n\n\n",
      Header + rows + "   ",
      Header + rows + " \t \n  \n",
      Header + rows.substr(0, rows.size() - 1) + "\n\n",
      "PREFIX,PLACE,LATITUDE,LONGITUDE\n" + rows,
      "Prefix,Place,Latitude,Longitude\n" + rows,
      " Prefix , place,\tLATITUDE\t,longitude  \n" + rows,
      "\"PREFIX\",\"PLACE\",\"LATITUDE\",\"LONGITUDE\"\n" + rows,
      crlf(Header + rows),
      crlf(bom + "PREFIX,PLACE,LATITUDE,LONGITUDE\n" + rows + "\n"),
      crlf(bom + Header + rows + "  \n\n"),
      // A spreadsheet saves empty rows as their separators.
      Header + rows + ",,,\n,,,\n",
      crlf(bom + Header + rows + ",,,\n , , ,\n"),
  };
  // The reference comes from the same parser, so this test only shows that the forms agree with
  // each other; ReadsRecordsInFileOrder checks the values themselves.
  QthCsv plain = ParseQthCsv(Header + rows);
  ASSERT_FALSE(plain.Error);
  for (const std::string& text : forms) {
    QthCsv csv = ParseQthCsv(text);
    ASSERT_FALSE(csv.Error) << text << ": line " << csv.Error->Line << ": " << csv.Error->Reason;
    // Comparing the formatted text covers the number of records, their order and all four fields
    // at once.
    EXPECT_EQ(FormatQthCsv(csv.Records), FormatQthCsv(plain.Records)) << text;
  }
  for (const std::string& empty : {bom + Header, Header + "\n\n", bom + crlf(Header + " \n")}) {
    QthCsv csv = ParseQthCsv(empty);
    EXPECT_FALSE(csv.Error) << empty;
    EXPECT_TRUE(csv.Records.empty()) << empty;
  }
}

// A field quoted in a refusal is cut, so that the message stays one line.
TEST(QthCsv, LongFieldsAreCutInTheirRefusal) {
  // The quoted text keeps 60 characters and gains three dots. That is above the limit of 45, so a
  // place only just too long, such as the 46 characters in the refusal table, is still quoted
  // whole.
  QthCsv csv = ParseQthCsv(std::string(Header) + "W1," + std::string(100000, 'x') + ",42.36,71.06\n");
  ASSERT_TRUE(csv.Error);
  EXPECT_EQ(csv.Error->Reason, "place \"" + std::string(60, 'x') + "...\" is longer than 45 characters");
}

TEST(QthCsv, AcceptsTheLimits) {
  // The first row takes the longest prefix and place with the lowest latitude and highest
  // longitude; the second takes the opposite corner, a slash in the prefix and "~", the last
  // printable ASCII character, as a one-character place.
  QthCsv csv = ParseQthCsv(Header + "ABCDE," + std::string(45, 'x') + ",-90,180\n12/3,~,90,-180\n");
  ASSERT_FALSE(csv.Error) << csv.Error->Reason;
  EXPECT_EQ(csv.Records.size(), 2u);
}

TEST(QthCsv, WritesCanonicalTextThatReadsBack) {
  // The first record is padded with blanks as in fixed-width fields, and the expected text has
  // none of them. The others cover a comma-free place with doubled quotes and whole degrees
  // written without ".0".
  std::vector<PrefixRecord> records = {
      {"W1   ", FitField("United States: Boston, MA", PlaceWidth), 42.36, 71.06},
      {"VK9X", "The \"Christmas\" Island", -10.48, -105.63},
      {"3D2C", "Conway Reef", -22.0, -175.0},
  };
  std::string text = FormatQthCsv(records);
  EXPECT_EQ(text,
            "prefix,place,latitude,longitude\n"
            "W1,\"United States: Boston, MA\",42.36,71.06\n"
            "VK9X,\"The \"\"Christmas\"\" Island\",-10.48,-105.63\n"
            "3D2C,Conway Reef,-22,-175\n");
  QthCsv back = ParseQthCsv(text);
  ASSERT_FALSE(back.Error);
  // Texts are compared and not records, because "W1   " went in and "W1" comes back.
  EXPECT_EQ(FormatQthCsv(back.Records), text);
}

TEST(QthCsv, DescribesAnErrorLikeACompiler) {
  // The braces fill the error's line and reason. The path:line: prefix is the form many editors
  // can follow to the place.
  EXPECT_EQ(DescribeQthCsvError("data/qth.csv", {12, "prefix \"ABCDEF\" is longer than 5 characters"}),
            "data/qth.csv:12: prefix \"ABCDEF\" is longer than 5 characters");
}

}  // namespace

}  // namespace tarvek
