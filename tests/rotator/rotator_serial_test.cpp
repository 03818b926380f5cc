// A serial rotator controller (hamlib's model 603, a GS-232B) on a
// pseudo-terminal, which is a serial port to hamlib: a controller that is
// silent, a device that is not there or is no serial port (a directory, a
// plain file, a FIFO, /dev/null), and the speeds.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "system/rotator/hamlib_rotator.h"
#include "system/rotator/rotator_line.h"
#include "system/rotator/rotator_session.h"
#include "tests/rotator/rotator_polling.h"
#include "tests/support/temp_directory.h"

namespace tarvek {

namespace {

using std::chrono::seconds;

// A pseudo-terminal pair; the far end (the master) is where a controller
// would answer.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) name_ = name;
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  const std::string& Name() const { return name_; }
  int Slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string name_;
};

RotatorConfig Gs232b(const std::string& device, int speed = 0) {
  RotatorConfig config;
  config.Model = 603;
  config.Device = device;
  config.SerialSpeed = speed;
  return config;
}

// The GS-232B takes a bearing without answering; asked where it stands, a
// silent controller is told as such once hamlib's timeout has passed.
TEST(SerialRotator, SilentControllerIsToldAsNoAnswer) {
  PseudoTerminal port;
  ASSERT_FALSE(port.Name().empty());
  RotatorSession session(Gs232b(port.Name(), 9600));
  session.Turn(90);
  Polled failed = PollUntil(session, Settled, seconds(10));
  EXPECT_EQ(failed.Report.Step, RotatorStep::Fault);
  EXPECT_EQ(failed.Report.Message, "Rotator: no answer from " + port.Name());
  EXPECT_LT(failed.Longest, std::chrono::milliseconds(500));
}

// What is not there, or is no serial device, is refused before hamlib is
// asked (hamlib would try a directory again and again for seconds); until
// then the row says the rotator is being opened.
TEST(SerialRotator, MissingDeviceOrOneThatIsNoSerialPortIsAFault) {
  // A message quotes at most 28 characters of a device's name.
  auto shown = [](const std::string& device) { return ShownRotatorText(device, 28); };
  TempDirectory directory("tarvek-rotserial-");
  std::string folder = (directory / "ports").string();
  std::filesystem::create_directory(folder);
  std::string plain = directory.Write("ttyUSB0", "not a port\n").string();
  std::string fifo = (directory / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string Device;
    std::string Message;
  };
  for (const Case& c :
       {Case{"/dev/tarvek-no-such-port", "Rotator: no device /dev/tarvek-no-such-port (is it plugged in?)"},
        Case{"/dev/tarvek/no/such/port", "Rotator: no device /dev/tarvek/no/such/port (is it plugged in?)"},
        Case{folder, "Rotator: " + shown(folder) + " is a directory, not a serial device"},
        Case{"/dev/", "Rotator: /dev/ is a directory, not a serial device"},
        Case{plain, "Rotator: " + shown(plain) + " is no serial device"},
        Case{fifo, "Rotator: " + shown(fifo) + " is no serial device"},
        Case{"/dev/null", "Rotator: /dev/null is no serial device"},
        // The program's own terminal: commands would land on its screen.
        Case{"/dev/tty", "Rotator: /dev/tty is this program's own terminal, not a serial device"}}) {
    SCOPED_TRACE(c.Device);
    RotatorSession session(Gs232b(c.Device));
    session.Turn(262);
    // Opening, or refused already: never sending.
    std::string first = RotatorReportLine(session.Poll());
    EXPECT_TRUE(first == "Rotator: opening " + shown(c.Device) + " for 262 degrees" || first == c.Message) << first;
    Polled failed = PollUntil(session, Settled, seconds(10));
    EXPECT_EQ(failed.Report.Step, RotatorStep::Fault);
    EXPECT_EQ(failed.Report.Message, c.Message);
    EXPECT_LT(failed.Took, RotatorAnswerTimeout);
  }
}

// Every speed ROTATOR.CFG takes is one hamlib can set a serial port to.
TEST(SerialRotator, EverySpeedTheFileTakesOpensThePort) {
  for (int speed : {150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400}) {
    PseudoTerminal port;
    RotatorSetup setup = ParseRotatorConfig("603 " + port.Name() + " " + std::to_string(speed));
    ASSERT_EQ(setup.State, RotatorSetupState::Ready) << speed << ": " << setup.Message;
    RotatorOpening opening = OpenRotator(setup.Config);
    EXPECT_EQ(opening.Fault, "") << speed;
    EXPECT_TRUE(opening.Rotator) << speed;
  }
}

}  // namespace

}  // namespace tarvek
