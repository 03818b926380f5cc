// The qthpack tool as it is run: packing, dumping, refusing, and leaving no partial output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/data_text/qthpack_fixture.h"

namespace tarvek {

namespace fs = std::filesystem;

namespace {

TEST_F(QthPack, RoundTripsTheSmallFixture) { ExpectRoundTrip(fs::path(TARVEK_TEST_DATA_DIR) / "small_qth.csv"); }

TEST_F(QthPack, RoundTripsTheShippedPrefixList) { ExpectRoundTrip(fs::path(TARVEK_SOURCE_DIR) / "data" / "qth.csv"); }

// A list saved by a spreadsheet (byte-order mark, capitals, CR LF, blank last lines)
// packs into the same file as the list itself.
TEST_F(QthPack, PacksTheListAsASpreadsheetSavesIt) {
  std::string plain = ReadText(fs::path(TARVEK_TEST_DATA_DIR) / "small_qth.csv");
  // The hex escape ends at the P because P is not a hex digit. A header starting with a digit or a
  // letter A to F would be swallowed into the last byte of the mark.
  std::string saved = "\xEF\xBB\xBFPREFIX,PLACE,LATITUDE,LONGITUDE";
  // The copy starts at the newline that ends the old header, so the capitalised header above gets
  // its line end from here.
  for (char c : plain.substr(plain.find('\n'))) saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteText(dir / "saved.csv", saved + ",,,\r\n,,,\r\n");
  ExpectRoundTrip(dir / "saved.csv", plain);
  // The same file is written again, now ending in a line of nothing but spaces instead of commas.
  WriteText(dir / "saved.csv", saved + "\r\n  \r\n");
  ExpectRoundTrip(dir / "saved.csv", plain);
}

TEST_F(QthPack, ReplacesAnExistingOutputWhenTheListIsRight) {
  WriteText(dir / "in.csv", "prefix,place,latitude,longitude\nW1,Boston,42.36,71.06\n");
  // Two records' worth of filler. The list has one entry, so a size of 66 afterwards shows that
  // the old bytes were replaced, neither appended to nor partly kept.
  WriteText(dir / "QTH.DAT", std::string(132, 'x'));
  ASSERT_EQ(Qthpack({(dir / "in.csv").string(), (dir / "QTH.DAT").string()}).status, 0);
  EXPECT_EQ(fs::file_size(dir / "QTH.DAT"), 66u);
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv"}));
}

TEST_F(QthPack, RefusesABadLineAndLeavesNoOutput) {
  const std::string good = "prefix,place,latitude,longitude\nW1,Boston,42.36,71.06\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {good + "ABCDEF,Too long,1,1\n", ":3: prefix \"ABCDEF\" is longer than 5 characters\n"},
      {good + "W2,New York,40.71\n", ":3: expected 4 fields (prefix,place,latitude,longitude), found 3\n"},
      {good + "W2,New York,40.71,274.01\n", ":3: longitude 274.01 is outside -180..180\n"},
      {good + "W2,New York,4O.71,74.01\n", ":3: latitude \"4O.71\" is not a decimal number\n"},
      {good + "W2,New York,40.71,74.01\nW1,Again,1,1\n", ":4: duplicate prefix \"W1\" (first on line 2)\n"},
  };
  fs::path csv = dir / "in.csv";
  for (const auto& [text, message] : cases) {
    WriteText(csv, text);
    ToolRun run = Qthpack({csv.string(), (dir / "QTH.DAT").string()});
    EXPECT_EQ(run.status, 1);
    // The whole of stderr is compared, so a second message or an extra line would fail the test
    // too.
    EXPECT_EQ(run.err, csv.string() + message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"in.csv"});
  }
}

TEST_F(QthPack, LeavesAnExistingOutputUntouchedOnFailure) {
  // One record long, the same size a successful run would give for this list, so only comparing
  // the contents can show that the file was left alone.
  const std::string before = std::string(66, 'k');
  WriteText(dir / "QTH.DAT", before);
  WriteText(dir / "in.csv", "prefix,place,latitude,longitude\nW1,Boston,142.36,71.06\n");
  ToolRun run = Qthpack({(dir / "in.csv").string(), (dir / "QTH.DAT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(":2: latitude 142.36 is outside -90..90"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(dir / "QTH.DAT"), before);
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"QTH.DAT", "in.csv"}));
}

TEST_F(QthPack, FailsWhenTheOutputCannotBeWritten) {
  WriteText(dir / "in.csv", "prefix,place,latitude,longitude\nW1,Boston,42.36,71.06\n");
  // The list is valid and the folder "missing" is never created, so the output path alone causes
  // the failure.
  ToolRun run = Qthpack({(dir / "in.csv").string(), (dir / "missing" / "QTH.DAT").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("qthpack: cannot create a temporary file beside"), std::string::npos) << run.err;
  EXPECT_EQ(Leftovers(), std::vector<std::string>{"in.csv"});
}

TEST_F(QthPack, RefusesInputsItCannotReadAsTheyAre) {
  ToolRun missing = Qthpack({(dir / "none.csv").string(), (dir / "QTH.DAT").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

  // What is no file to read is refused with its reason, on one line, by
  // packing and by the dump alike; nothing is written.
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string input;
    std::string reason;
  };
  // /dev/zero never reaches an end, so reading it stops only because of the size limit.
  for (const Case& c :
       {Case{(dir / "folder").string(), "it is a directory"}, Case{"/dev/zero", "it is larger than 64 MiB"}}) {
    for (bool dump : {false, true}) {
      SCOPED_TRACE(c.input + (dump ? " (dump)" : ""));
      ToolRun run = dump ? Qthpack({"--dump", c.input}) : Qthpack({c.input, (dir / "OUT.DAT").string()});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "qthpack: cannot read " + c.input + ": " + c.reason + "\n");
      EXPECT_FALSE(std::filesystem::exists(dir / "OUT.DAT"));
    }
  }
  // A pipe read by /dev/stdin is not written into by /dev/stdin.
  WriteText(dir / "in.csv", "prefix,place,latitude,longitude\nW1,Boston,42.36,71.06\n");
  // The redirection belongs to qthpack, the last command of the pipeline, so its messages reach
  // popen. The shell also returns that command's status, which pclose hands back below.
  std::string command = "cat '" + (dir / "in.csv").string() + "' | '" TARVEK_QTHPACK "' /dev/stdin /dev/stdin 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[512] = {};
  // Only the first line is read. No output gives an empty string, which fails the search below
  // instead of reading a null pointer.
  std::string said = std::fgets(line, sizeof line, pipe) ? line : "";
  EXPECT_NE(pclose(pipe), 0);
  EXPECT_NE(said.find("it is the input file"), std::string::npos) << said;

  // One byte more than a single 66-byte record.
  WriteText(dir / "odd.dat", std::string(67, ' '));
  ToolRun odd = Qthpack({"--dump", (dir / "odd.dat").string()});
  EXPECT_EQ(odd.status, 1);
  EXPECT_NE(odd.err.find("67 bytes, not a whole number of 66-byte records"), std::string::npos) << odd.err;
  EXPECT_EQ(odd.out, "");
}

TEST_F(QthPack, ExplainsItsUse) {
  ToolRun help = Qthpack({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: qthpack INPUT.csv OUTPUT.DAT"), std::string::npos);
  EXPECT_NE(help.out.find("--dump"), std::string::npos);
  ToolRun version = Qthpack({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qthpack (TARVEK) 1.0\n");
  // Too few, too many or misplaced arguments give status 2 and the usage text, while input that is
  // refused gives status 1.
  const std::vector<std::vector<std::string>> wrongs = {
      {}, {"only.csv"}, {"--dump"}, {"a", "b", "c"}, {"--dump", "a", "-b"}, {"--dump", "a", "b", "c"},
  };
  for (const std::vector<std::string>& wrong : wrongs) {
    ToolRun run = Qthpack(wrong);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Usage:"), std::string::npos);
  }
}

}  // namespace

}  // namespace tarvek
