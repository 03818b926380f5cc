#include "system/rotator/hamlib_rotator.h"

#include <fcntl.h>
#include <hamlib/rotator.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "system/rotator/rotator_address.h"
#include "system/rotator/rotator_models.h"
#include "system/rotator/rotctld_probe.h"

namespace tarvek {

namespace {

// How much of a device name or address a message quotes.
constexpr std::size_t WhereWidth = 28;

std::string Line(const std::string& text) { return ShownRotatorText(text, RotatorMessageWidth); }

std::string Shown(const std::string& where) { return ShownRotatorText(where, WhereWidth); }

std::string Degrees(double value) {
  long whole = std::lround(value);
  if (std::fabs(value - static_cast<double>(whole)) < 0.05) return std::to_string(whole);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

RotatorOpening Failed(std::string where, const std::string& fault) {
  RotatorOpening opening;
  opening.Where = std::move(where);
  opening.Fault = Line(fault);
  return opening;
}

// What the system's errno of opening a device says of it, or "" when it is
// none of these: gone, busy, or not to be used.
std::string DeviceOpenFault(int error, const std::string& shown) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "Rotator: no device " + shown + " (is it plugged in?)";
    case EBUSY: return "Rotator: " + shown + " is busy: another program uses it";
    case EACCES:
    case EPERM: return "Rotator: no permission to use " + shown;
    default: return "";
  }
}

// Why opening failed, from hamlib's code and the system's errno beside it.
std::string OpenFault(int code, int error, const std::string& where, int model) {
  std::string shown = Shown(where);
  switch (-code) {
    case RIG_EIO:
      if (std::string fault = DeviceOpenFault(error, shown); !fault.empty()) return fault;
      switch (error) {
        case ECONNREFUSED: return "Rotator: nothing answers at " + shown + " (is rotctld running?)";
        case ETIMEDOUT:
        case EHOSTUNREACH:
        case ENETUNREACH: return "Rotator: " + shown + " cannot be reached";
        case 0: return "Rotator: cannot open " + shown;
        default: return "Rotator: cannot open " + shown + " (" + std::strerror(error) + ")";
      }
    case RIG_ETIMEOUT: return "Rotator: no answer from " + shown;
    case RIG_ECONF: return "Rotator: " + shown + " cannot be set up as model " + std::to_string(model) + "'s port";
    case RIG_EPROTO: return "Rotator: " + shown + " answers, but not as a model " + std::to_string(model);
    default: return "Rotator: cannot open " + shown + " (hamlib error " + std::to_string(-code) + ")";
  }
}

// What a failed request of an open rotator means for the link to it;
// refused says what the rotator would not do.
RotatorAnswer RequestFault(int code, const std::string& where, const std::string& refused) {
  RotatorAnswer answer;
  std::string shown = Shown(where);
  switch (-code) {
    case RIG_EINVAL:
    case RIG_EDOM:
    case RIG_ERJCTED: answer.Fault = refused; break;
    case RIG_ENIMPL:
    case RIG_ENAVAIL: answer.Fault = "Rotator: this model cannot be sent to a bearing"; break;
    case RIG_ETIMEOUT:
      answer.Fault = "Rotator: no answer from " + shown;
      answer.Link = RotatorLink::Broken;  // a late answer would be taken for the next one's
      break;
    case RIG_EIO:
      answer.Fault = "Rotator: " + shown + " stopped answering";
      answer.Link = RotatorLink::Lost;
      break;
    case RIG_EPROTO:
      answer.Fault = "Rotator: " + shown + " gave an answer that makes no sense";
      answer.Link = RotatorLink::Broken;
      break;
    default:
      answer.Fault = "Rotator: " + shown + " failed (hamlib error " + std::to_string(-code) + ")";
      answer.Link = RotatorLink::Broken;
      break;
  }
  answer.Fault = Line(answer.Fault);
  return answer;
}

RotatorAnswer Answered(double azimuth) {
  RotatorAnswer answer;
  answer.Ok = true;
  answer.Azimuth = azimuth;
  return answer;
}

bool SetToken(s_rot* rotator, const char* name, const std::string& value) {
  token_t token = rot_token_lookup(rotator, name);
  return token != RIG_CONF_END && rot_set_conf(rotator, token, value.c_str()) == RIG_OK;
}

// A serial device that is not there, may not be used, or is no serial
// device at all (a directory, a plain file, /dev/null) is told at once:
// hamlib would try it again and again for seconds first. The device is
// opened as hamlib will open it, without waiting for a modem's carrier and
// without becoming the program's terminal, and asked for its line settings.
// Whether a device is the terminal the program runs on (its standard input,
// output or error, or /dev/tty, which stands for it): commands sent there
// would land on the screen, and answers be read from the keyboard.
bool IsOwnTerminal(const struct stat& device) {
  if (device.st_rdev == makedev(5, 0)) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat terminal {};
    if (isatty(fd) && fstat(fd, &terminal) == 0 && terminal.st_rdev == device.st_rdev) return true;
  }
  return false;
}

std::string SerialDeviceFault(const std::string& path) {
  std::string shown = Shown(path);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "Rotator: no device " + shown + " (is it plugged in?)";
    if (errno == EACCES) return "Rotator: no permission to use " + shown;
    return "";
  }
  if (S_ISDIR(info.st_mode)) return "Rotator: " + shown + " is a directory, not a serial device";
  if (!S_ISCHR(info.st_mode)) return "Rotator: " + shown + " is no serial device";
  if (IsOwnTerminal(info)) return "Rotator: " + shown + " is this program's own terminal, not a serial device";
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // Anything else hamlib's own open tells.
  if (fd < 0) return DeviceOpenFault(errno, shown);
  termios settings{};
  bool serial = tcgetattr(fd, &settings) == 0;
  close(fd);
  return serial ? "" : "Rotator: " + shown + " is no serial device";
}

// hamlib's connection to the rotctld failed after it was made (not refused,
// not unreachable): what listens there may be something else.
bool MayBeOtherServer(int code, int error) {
  if (-code == RIG_EIO) {
    return error != ECONNREFUSED && error != ETIMEDOUT && error != EHOSTUNREACH && error != ENETUNREACH;
  }
  return -code == RIG_ETIMEOUT || -code == RIG_EPROTO;
}

}  // namespace

void RotatorCloser::operator()(s_rot* rotator) const {
  if (rotator == nullptr) return;
  if (rotator->state.comm_state) rot_close(rotator);
  rot_cleanup(rotator);
}

RotatorOpening OpenRotator(const RotatorConfig& config) {
  std::string model = "model " + std::to_string(config.Model);
  RotatorModel known = FindRotatorModel(config.Model);
  if (!known.Known) return Failed(model, "Rotator: hamlib has no rotator " + model);
  RotatorHandle rotator(rot_init(config.Model));
  if (!rotator) return Failed(model, "Rotator: hamlib has no rotator " + model);

  if (!config.Device.empty() && !SetToken(rotator.get(), "rot_pathname", config.Device)) {
    return Failed(config.Device, "Rotator: hamlib takes no device " + Shown(config.Device));
  }
  if (config.SerialSpeed > 0 && !SetToken(rotator.get(), "serial_speed", std::to_string(config.SerialSpeed))) {
    return Failed(config.Device, "Rotator: hamlib cannot set " + std::to_string(config.SerialSpeed) + " baud");
  }
  SetToken(rotator.get(), "timeout", std::to_string(RotatorAnswerTimeout.count()));
  SetToken(rotator.get(), "retry", "0");
  for (const auto& [name, value] : config.Settings) {
    if (!SetToken(rotator.get(), name.c_str(), value)) {
      return Failed(model, "Rotator: hamlib takes no setting " + ShownRotatorText(name + "=" + value, 40));
    }
  }

  std::string where = model;
  if (known.Port == RotatorPort::Serial || known.Port == RotatorPort::Network) {
    where = rotator->state.rotport.pathname;
  }
  if (known.Port == RotatorPort::Serial) {
    std::string missing = SerialDeviceFault(where);
    if (!missing.empty()) return Failed(where, missing);
  }
  bool network = known.Port == RotatorPort::Network;
  if (network) {
    // The host is looked up here first: hamlib tells a name it cannot find
    // only as a port it cannot set up.
    std::optional<RotctldAddress> address = SplitRotctldAddress(where);
    if (!address) return Failed(where, "Rotator: " + model + " takes host:port, not " + Shown(where));
    HostLookup host = LookUpRotctldHost(*address);
    if (!host.Fault.empty()) return Failed(where, host.Fault);
  }

  errno = 0;
  int opened = rot_open(rotator.get());
  int error = errno;
  if (opened != RIG_OK) {
    if (network && MayBeOtherServer(opened, error)) {
      std::string other = NoRotctldFault(where);
      if (!other.empty()) return Failed(where, other);
    }
    return Failed(where, OpenFault(opened, error, where, config.Model));
  }

  RotatorOpening opening;
  opening.Where = where;
  opening.Network = network;
  opening.MinAzimuth = rotator->state.min_az;
  opening.MaxAzimuth = rotator->state.max_az;
  opening.Rotator = std::move(rotator);
  return opening;
}

RotatorAnswer SendRotatorTo(s_rot* rotator, const std::string& where, int bearing, double azimuth) {
  int sent = rot_set_position(rotator, static_cast<azimuth_t>(azimuth), 0);
  if (sent == RIG_OK) return Answered(azimuth);
  std::string refused = "Rotator refused " + std::to_string(bearing) + " degrees";
  if (Degrees(azimuth) != std::to_string(bearing)) refused += " (sent as " + Degrees(azimuth) + ")";
  return RequestFault(sent, where, refused + ": not a position it takes");
}

RotatorAnswer ReadRotatorPosition(s_rot* rotator, const std::string& where) {
  azimuth_t azimuth = 0;
  elevation_t elevation = 0;
  int read = rot_get_position(rotator, &azimuth, &elevation);
  if (read == RIG_OK) return Answered(azimuth);
  return RequestFault(read, where, "Rotator: " + Shown(where) + " would not say where it stands");
}

}  // namespace tarvek
