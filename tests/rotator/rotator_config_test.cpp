/*
 * Checks how the text of ROTATOR.CFG becomes a RotatorSetup, which is None, Ready with a filled
 * Config, or Fault with a message of one row. Text in memory goes to ParseRotatorConfig, followed
 * by CheckRotatorModel where the verdict depends on what a model needs. Files in a temporary
 * directory go through ReadRotatorConfig, which gives the same verdicts and adds those on the file
 * itself. Messages are compared whole, so a change of wording in the parser has to be made here
 * too.
 */
#include "system/rotator/rotator_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

// Device is "" and SerialSpeed 0 where the entry leaves them out. LineNumber counts from 1 and
// includes the comments and blank lines before the entry.
struct EntryCase {
  const char* Text;
  int Model;
  const char* Device;
  int SerialSpeed;
  int LineNumber;
};

class RotatorConfigEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(RotatorConfigEntry, FirstLineThatIsNoCommentHoldsModelDeviceAndSpeed) {
  const EntryCase& entry = GetParam();
  // CheckRotatorModel is not called here, so these cases are about splitting the line into fields
  // and not about what a model needs.
  RotatorSetup setup = ParseRotatorConfig(entry.Text);
  // The fields of Config are compared only for a setup that is Ready; otherwise the test ends here
  // and shows the parser's message.
  ASSERT_EQ(setup.State, RotatorSetupState::Ready) << setup.Message;
  EXPECT_EQ(setup.Config.Model, entry.Model);
  EXPECT_EQ(setup.Config.Device, entry.Device);
  EXPECT_EQ(setup.Config.SerialSpeed, entry.SerialSpeed);
  EXPECT_EQ(setup.Config.LineNumber, entry.LineNumber);
}

INSTANTIATE_TEST_SUITE_P(Forms, RotatorConfigEntry,
                         ::testing::Values(EntryCase{"2 localhost:4533\n", 2, "localhost:4533", 0, 1},
                                           EntryCase{"603 /dev/ttyUSB0 9600", 603, "/dev/ttyUSB0", 9600, 1},
                                           EntryCase{"1\n", 1, "", 0, 1},
                                           // Comments, blank lines, blanks and tabs around the fields, CR LF line ends.
                                           EntryCase{"# my rotator\r\n\r\n   \t\r\n\t 603\t/dev/ttyUSB0   4800 \r\n",
                                                     603, "/dev/ttyUSB0", 4800, 4},
                                           EntryCase{"  # indented comment\n2 [::1]:4533\n", 2, "[::1]:4533", 0, 2},
                                           // A '#' field ends the line; later lines are not read.
                                           EntryCase{"2 127.0.0.1:4533 # the shack PC\n603 /dev/ttyS0 9600\nnonsense\n",
                                                     2, "127.0.0.1:4533", 0, 1},
                                           // No line end after the last line.
                                           EntryCase{"#\n#\n202 /dev/ttyACM0", 202, "/dev/ttyACM0", 0, 3},
                                           // A UTF-8 byte-order mark before the first line, as some editors write one
                                           // (with CR LF line ends, or two marks from a conversion), is no part of it.
                                           EntryCase{"\xEF\xBB\xBF"
                                                     "2 localhost:4533\n",
                                                     2, "localhost:4533", 0, 1},
                                           EntryCase{"\xEF\xBB\xBF"
                                                     "603 /dev/ttyUSB0 9600\r\n",
                                                     603, "/dev/ttyUSB0", 9600, 1},
                                           EntryCase{"\xEF\xBB\xBF"
                                                     "# my rotator\r\n\r\n1\r\n",
                                                     1, "", 0, 3},
                                           EntryCase{"\xEF\xBB\xBF\xEF\xBB\xBF"
                                                     "2\r\n",
                                                     2, "", 0, 1}));

// The antenna's beam width and offset, as name=value anywhere after the
// model; without them a beam of 60 degrees and no offset.
TEST(RotatorConfig, BeamWidthAndOffsetAreSettingsAfterTheModel) {
  // BeamWidth and Offset are the values expected after parsing, defaults included, so a case that
  // names only one setting also checks that the other keeps its default.
  struct SettingCase {
    const char* Text;
    const char* Device;
    int SerialSpeed;
    double BeamWidth;
    double Offset;
  };
  // A setting does not count as one of the fields in fixed order. In the fourth case 9600 is still
  // the speed although offset=12.5 stands between it and the device. A sign is allowed, so +350 is
  // read as 350, and 360 is still a valid beam width.
  const SettingCase cases[] = {
      {"2 localhost:4533", "localhost:4533", 0, 60, 0},
      {"2 localhost:4533 beamwidth=40", "localhost:4533", 0, 40, 0},
      {"2 beamwidth=40 localhost:4533 offset=-15", "localhost:4533", 0, 40, -15},
      {"603 /dev/ttyUSB0 offset=12.5 9600 # the tower", "/dev/ttyUSB0", 9600, 60, 12.5},
      {"1 offset=+350 beamwidth=360", "", 0, 360, 350},
  };
  for (const SettingCase& c : cases) {
    RotatorSetup setup = ParseRotatorConfig(c.Text);
    ASSERT_EQ(setup.State, RotatorSetupState::Ready) << c.Text << ": " << setup.Message;
    EXPECT_EQ(setup.Config.Device, c.Device) << c.Text;
    EXPECT_EQ(setup.Config.SerialSpeed, c.SerialSpeed) << c.Text;
    EXPECT_DOUBLE_EQ(setup.Config.BeamWidth, c.BeamWidth) << c.Text;
    EXPECT_DOUBLE_EQ(setup.Config.Offset, c.Offset) << c.Text;
  }
}

TEST(RotatorConfig, NothingButCommentsAndBlankLinesIsNoRotator) {
  // A file holding only the byte-order mark counts as empty. A mark before a '#' must not hide the
  // comment either, or the entry behind it would be read as a malformed model.
  for (const char* text : {"", "\n\n", "# 2 localhost:4533\n", "   # all\n\t\n# commented out\r\n", "\xEF\xBB\xBF",
                           "\xEF\xBB\xBF# 2 localhost:4533\r\n"}) {
    RotatorSetup setup = ParseRotatorConfig(text);
    EXPECT_EQ(setup.State, RotatorSetupState::None) << text;
    // None comes without a message, which sets a missing entry apart from a faulty one.
    EXPECT_EQ(setup.Message, "") << text;
  }
}

// Message is the full text expected, with the line number and the quoted field in it.
struct RefusalCase {
  const char* Text;
  const char* Message;
};

class RotatorConfigRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each malformed entry is refused with its line and why, in one row.
TEST_P(RotatorConfigRefusal, NamesTheLineAndWhy) {
  // The two steps run as a chain, so a case may be refused by the parser or by the model check. A
  // fault has to leave the chain with its message whichever step found it.
  RotatorSetup setup = CheckRotatorModel(ParseRotatorConfig(GetParam().Text));
  EXPECT_EQ(setup.State, RotatorSetupState::Fault);
  EXPECT_EQ(setup.Message, GetParam().Message);
  // The message has to fit its row even when the field it quotes is longer than the row, which is
  // why long fields are cut.
  EXPECT_LE(setup.Message.size(), RotatorMessageWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, RotatorConfigRefusal,
    ::testing::Values(
        RefusalCase{"# rotator\nrotctld localhost:4533\n",
                    "ROTATOR.CFG line 2: the model is a number from rotctl -l, not \"rotctld\""},
        // A number is a model number, one that hamlib has or has not.
        RefusalCase{"0", "ROTATOR.CFG line 1: hamlib has no rotator model 0 (see rotctl -l)"},
        RefusalCase{"#\n-1 localhost:4533", "ROTATOR.CFG line 2: hamlib has no rotator model -1 (see rotctl -l)"},
        RefusalCase{"-2 localhost:4533", "ROTATOR.CFG line 1: hamlib has no rotator model -2 (see rotctl -l)"},
        RefusalCase{"6030000000000 /dev/ttyUSB0",
                    "ROTATOR.CFG line 1: hamlib has no rotator model 6030000000000 (see rotctl -l)"},
        RefusalCase{"60300000000000000000000000000000000000000000000000000000000000",
                    "ROTATOR.CFG line 1: hamlib has no rotator model 60300000000... (see rotctl -l)"},
        RefusalCase{"- /dev/ttyUSB0", "ROTATOR.CFG line 1: the model is a number from rotctl -l, not \"-\""},
        // What the editor shows as 2 is 2 although the file begins with a byte-order mark.
        RefusalCase{"\xEF\xBB\xBF"
                    "2 localhost 4533\r\n",
                    "ROTATOR.CFG line 1: model 2 takes no serial speed; write host:port as one word"},
        RefusalCase{"603 /dev/ttyUSB0 fast", "ROTATOR.CFG line 1: the serial speed is a number of baud, not \"fast\""},
        RefusalCase{"603 /dev/ttyUSB0 9601",
                    "ROTATOR.CFG line 1: 9601 is no serial speed (1200, 4800, 9600, 19200, ...)"},
        RefusalCase{"\n\n603 /dev/ttyUSB0 9600 8N1", "ROTATOR.CFG line 3: after model, device and speed comes \"8N1\""},
        RefusalCase{"9999 /dev/ttyUSB0", "ROTATOR.CFG line 1: hamlib has no rotator model 9999 (see rotctl -l)"},
        RefusalCase{"#\n603\n", "ROTATOR.CFG line 2: model 603 needs its serial device, e.g. /dev/ttyUSB0"},
        // The speed where the device belongs: the device was left out.
        RefusalCase{"603 9600", "ROTATOR.CFG line 1: model 603 needs its serial device before the speed 9600"},
        RefusalCase{"#\n#\n#\n#\n#\n#\n#\n#\n#\n603 115200 115200\r\n",
                    "ROTATOR.CFG line 10: model 603 needs its serial device before the speed 115200"},
        // A blank where the colon belongs makes the port a speed.
        RefusalCase{"2 localhost 4533",
                    "ROTATOR.CFG line 1: model 2 takes no serial speed; write host:port as one word"},
        RefusalCase{"1 - 9600", "ROTATOR.CFG line 1: model 1 has no serial port to set a speed for"},
        // A daemon's address that hamlib cannot take (it would print its own complaint on the screen).
        RefusalCase{"2 127.0.0.1:42571:5", "ROTATOR.CFG line 1: model 2 takes host:port, not \"127.0.0.1:42571:5\""},
        RefusalCase{"2 1:2:3:4", "ROTATOR.CFG line 1: model 2 takes host:port, not \"1:2:3:4\""},
        RefusalCase{"2 127.0.0.1:99999", "ROTATOR.CFG line 1: model 2 takes host:port, not \"127.0.0.1:99999\""},
        RefusalCase{"2 localhost:", "ROTATOR.CFG line 1: model 2 takes host:port, not \"localhost:\""},
        RefusalCase{"2 [::1", "ROTATOR.CFG line 1: model 2 takes host:port, not \"[::1\""},
        // The antenna's settings, each checked.
        RefusalCase{"2 localhost:4533 beamwidth=0",
                    "ROTATOR.CFG line 1: beamwidth takes degrees over 0, up to 360, not \"0\""},
        RefusalCase{"2 localhost:4533 beamwidth=wide",
                    "ROTATOR.CFG line 1: beamwidth takes degrees over 0, up to 360, not \"wide\""},
        RefusalCase{"2 localhost:4533 beamwidth=", "ROTATOR.CFG line 1: beamwidth= needs its number of degrees"},
        RefusalCase{"1 offset=400", "ROTATOR.CFG line 1: offset takes degrees from -360 to 360, not \"400\""},
        RefusalCase{"1 offset=1e2", "ROTATOR.CFG line 1: offset takes degrees from -360 to 360, not \"1e2\""},
        RefusalCase{"1 offset=.5", "ROTATOR.CFG line 1: offset takes degrees from -360 to 360, not \".5\""},
        RefusalCase{"1 azimuth=3", "ROTATOR.CFG line 1: the settings are beamwidth= and offset=, not \"azimuth=3\""},
        // A setting given twice: neither is taken.
        RefusalCase{"2 localhost:4533 offset=5 offset=-5", "ROTATOR.CFG line 1: offset= is given twice"},
        RefusalCase{"2 beamwidth=40 localhost:4533 beamwidth=50", "ROTATOR.CFG line 1: beamwidth= is given twice"},
        RefusalCase{"1 offset=5 beamwidth=40 offset=5", "ROTATOR.CFG line 1: offset= is given twice"},
        // What a message quotes is cut and made printable.
        RefusalCase{"\x01\x02rotator-model-with-a-very-long-name-indeed /dev/ttyUSB0",
                    "ROTATOR.CFG line 1: the model is a number from rotctl -l, not \"??rotator-m...\""}));

TEST(RotatorConfig, ModelsThatNeedNoDeviceOrTakeTheirOwnAreReady) {
  // These are the counterpart of the refusals and keep the check from growing too strict. Models 1
  // and 2 are ready without a device, model 1 also accepts a word it has no use for, and an
  // address for model 2 may leave out the port or be an IPv6 address in brackets, with or without
  // a port.
  for (const char* text : {"1", "1 anything", "2", "2 127.0.0.1:4533", "2 localhost", "2 [::1]:4533", "2 [::1]",
                           "2 shack-pc.local:4533", "603 /dev/ttyUSB0 9600"}) {
    RotatorSetup setup = CheckRotatorModel(ParseRotatorConfig(text));
    EXPECT_EQ(setup.State, RotatorSetupState::Ready) << text << ": " << setup.Message;
  }
}

// The width includes the dots, so six characters in a width of 5 leave two letters and three dots,
// while exactly five stay as they are. The tab and the byte E9 each become one question mark. A
// width of 2 has no room for three dots and gets two.
TEST(RotatorConfig, ShownTextIsPrintableAndCutWithDots) {
  EXPECT_EQ(ShownRotatorText("abc", 5), "abc");
  EXPECT_EQ(ShownRotatorText("abcdef", 5), "ab...");
  EXPECT_EQ(ShownRotatorText("abcde", 5), "abcde");
  EXPECT_EQ(ShownRotatorText("a\tb\xe9", 10), "a?b?");
  EXPECT_EQ(ShownRotatorText("abcdef", 2), "..");
}

// googletest builds a new fixture for each test, so each one starts with an empty directory of its
// own and no file is carried over.
class RotatorConfigFile : public ::testing::Test {
 protected:
  // Binary mode writes the bytes as given, which the cases with CR LF and a byte-order mark depend
  // on. Opening the stream empties an existing file, so a second call replaces the first text, and
  // the stream is closed on return, before the test reads the file.
  void Write(const std::string& text) {
    std::ofstream out(directory / RotatorConfigName, std::ios::binary);
    out << text;
  }
  TempDirectory directory{"tarvek-rotcfg-"};
};

// A missing file is the normal case of a station without a rotator, so it gives None with no
// message and not a fault.
TEST_F(RotatorConfigFile, NoFileIsNoRotator) {
  RotatorSetup setup = ReadRotatorConfig(directory.Path());
  EXPECT_EQ(setup.State, RotatorSetupState::None);
  EXPECT_EQ(setup.Message, "");
}

TEST_F(RotatorConfigFile, EntryIsReadAndChecked) {
  Write("# the shack\n2 127.0.0.1:4533\n");
  RotatorSetup setup = ReadRotatorConfig(directory.Path());
  ASSERT_EQ(setup.State, RotatorSetupState::Ready) << setup.Message;
  EXPECT_EQ(setup.Config.Model, 2);
  EXPECT_EQ(setup.Config.Device, "127.0.0.1:4533");
  // The second text replaces the first in the same directory, so this also shows that the file is
  // read anew on each call. The fault about model 9999 shows that ReadRotatorConfig includes the
  // model check, which the tests on plain text call themselves.
  Write("9999 /dev/ttyUSB0\n");
  EXPECT_EQ(ReadRotatorConfig(directory.Path()).Message,
            "ROTATOR.CFG line 1: hamlib has no rotator model 9999 (see rotctl -l)");
}

// As an editor on Windows saves it: a byte-order mark first, CR LF line ends.
TEST_F(RotatorConfigFile, ByteOrderMarkAndCrLfReadAsTheSameFileWithout) {
  Write(
      "\xEF\xBB\xBF"
      "2 127.0.0.1:4533\r\n");
  RotatorSetup setup = ReadRotatorConfig(directory.Path());
  ASSERT_EQ(setup.State, RotatorSetupState::Ready) << setup.Message;
  EXPECT_EQ(setup.Config.Model, 2);
  EXPECT_EQ(setup.Config.Device, "127.0.0.1:4533");
  Write(
      "\xEF\xBB\xBF"
      "9999\r\n");
  EXPECT_EQ(ReadRotatorConfig(directory.Path()).Message,
            "ROTATOR.CFG line 1: hamlib has no rotator model 9999 (see rotctl -l)");
}

// The name has to match exactly, so this entry, which would be valid, is not found. The test needs
// a file system that tells upper and lower case apart.
TEST_F(RotatorConfigFile, LowerCaseNameIsNotTheFile) {
  std::ofstream(directory / "rotator.cfg") << "2 127.0.0.1:4533\n";
  EXPECT_EQ(ReadRotatorConfig(directory.Path()).State, RotatorSetupState::None);
}

TEST_F(RotatorConfigFile, DirectoryOrFifoIsAFaultWithoutWaiting) {
  std::filesystem::create_directory(directory / RotatorConfigName);
  EXPECT_EQ(ReadRotatorConfig(directory.Path()).Message, "ROTATOR.CFG: is a directory, not a file");
  // The directory has to go first, since the FIFO is made under the same name and mkfifo fails on
  // a name that exists.
  std::filesystem::remove(directory / RotatorConfigName);
  ASSERT_EQ(mkfifo((directory / RotatorConfigName).c_str(), 0644), 0);
  // A FIFO with no writer would hold a plain open for ever.
  auto reading = std::async(std::launch::async, [&] { return ReadRotatorConfig(directory.Path()); });
  // The read runs on a thread of its own, so the test can put a limit of ten seconds on it. The
  // result is fetched below only once it is ready.
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reading.get().Message, "ROTATOR.CFG: is not a plain file");
}

TEST_F(RotatorConfigFile, LargeFileIsAFault) {
  // The text is one long comment of 70 KiB, which by its content would mean no rotator. The fault
  // can therefore come only from the size, which is over the limit of 64 KiB.
  Write(std::string(70 * 1024, '#'));
  EXPECT_EQ(ReadRotatorConfig(directory.Path()).Message, "ROTATOR.CFG: is larger than 64 KiB; it needs one line");
}

// The example shipped under data/ is all comments, so a copy changes nothing
// until a line is taken out of its comment; each example line then works.
TEST(RotatorConfigExample, IsNoRotatorAndEachExampleLineIsReady) {
  std::string example = ReadWholeFile(TARVEK_ROTATOR_EXAMPLE);
  // An empty text also parses as None, so without this check an example that could not be read
  // would pass the next line.
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(ParseRotatorConfig(example).State, RotatorSetupState::None);
  int examples = 0;
  std::size_t at = 0;
  while (at < example.size()) {
    std::size_t end = example.find('\n', at);
    std::string line = example.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A last line without a line end runs to the end of the text; setting the position to the size
    // then ends the loop.
    at = end == std::string::npos ? example.size() : end + 1;
    // Each line of the example, prose included, has to fit a screen of 80 columns.
    EXPECT_LE(line.size(), 80U) << line;
    // Example entries are written "#   MODEL ...": a comment mark, three blanks, a digit.
    if (line.size() < 5 || line.compare(0, 4, "#   ") != 0 || !std::isdigit(static_cast<unsigned char>(line[4])))
      continue;
    ++examples;
    // Only the comment mark is taken off. The three blanks stay, as they would for someone who
    // deletes just the '#', and the parser skips them.
    RotatorSetup setup = CheckRotatorModel(ParseRotatorConfig(line.substr(1)));
    EXPECT_EQ(setup.State, RotatorSetupState::Ready) << line << ": " << setup.Message;
  }
  // If the layout of the example changed and no line matched the pattern above, the loop would
  // check nothing and still pass; the count prevents that.
  EXPECT_GE(examples, 2);
}

}  // namespace

}  // namespace tarvek
