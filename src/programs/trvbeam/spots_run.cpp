/*
 * Runs the spots from their source to standard output. RunSpots checks the options, builds the
 * filter and the answerer, and takes over the signals; then ReadStandardInput or ReadNode loops
 * over the source and hands whole lines to OfferLine, which parses, answers, filters and writes
 * them. They share one SpotRun: Write and the loops set its flags, and Finished reads them to end
 * the loops. Options and Signals must be set in it before the first line is written.
 */
#include "programs/trvbeam/spots_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/country/country_file.h"
#include "model/country/country_file_path.h"
#include "model/spots/cluster_config.h"
#include "model/spots/spot_filter.h"
#include "model/typed/bearing_text.h"
#include "model/typed/plain_text.h"
#include "model/typed/utc_date.h"
#include "programs/trvbeam/spot_output.h"
#include "system/cluster/cluster_session.h"

namespace tarvek {

namespace {

constexpr int Done = 0;
constexpr int UsageFault = 2;
constexpr int Refused = 4;
constexpr int Unreachable = 5;

// Hands the status back so that a caller can report and return in one statement. Messages go to
// standard error, which keeps standard output to the spots alone.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "trvbeam: %s\n", MessageLine(message).c_str());
  return status;
}

// What the run keeps from spot to spot.
struct SpotRun {
  // Borrowed from RunSpots' caller and not owned. Finished and OfferLine use it without a null
  // check.
  const BeamOptions* Options = nullptr;
  SpotAnswerer Answerer;
  SpotFilter Filter;
  // Counts spots written whole; the CSV head row is not among them.
  long long Printed = 0;
  bool OutputClosed = false;  // the reader went away (a pipe's end closed)
  bool WriteFailed = false;
  bool Signalled = false;  // SIGINT or SIGTERM came
  // While this is -1, Write waits for standard output alone.
  int Signals = -1;        // their descriptor
};

bool Finished(const SpotRun& run) {
  return run.OutputClosed || run.WriteFailed || run.Signalled ||
         (run.Options->Count && run.Printed >= *run.Options->Count);
}

// Writes text to standard output, waiting for it to take the bytes together
// with the signals: a reader that stops reading (a full pipe) must not keep
// SIGINT and SIGTERM from ending the run. Each write is at most PIPE_BUF
// bytes after poll says there is room, so that it does not block. False when
// the text was not written whole.
bool Write(SpotRun& run, const std::string& text) {
  // How much has gone out so far; a short write only moves it on. Empty text needs no wait and
  // counts as written, which is how the head of text and JSON passes.
  std::size_t at = 0;
  while (at < text.size()) {
    pollfd ready[2] = {{STDOUT_FILENO, POLLOUT, 0}, {run.Signals, POLLIN, 0}};
    int count = run.Signals >= 0 ? 2 : 1;
    if (poll(ready, static_cast<nfds_t>(count), -1) < 0) {
      if (errno == EINTR) continue;
      run.WriteFailed = true;
      return false;
    }
    // Looked at before the output, so that a signal ends the run even when there is room to write.
    if (count == 2 && (ready[1].revents & POLLIN)) {
      run.Signalled = true;
      return false;
    }
    // When POLLOUT is set as well, the write below is tried and its EPIPE tells the same thing.
    if (ready[0].revents & (POLLERR | POLLHUP) && !(ready[0].revents & POLLOUT)) {
      run.OutputClosed = true;
      return false;
    }
    if (ready[0].revents & POLLNVAL) {
      run.WriteFailed = true;
      return false;
    }
    if (!(ready[0].revents & POLLOUT)) continue;
    // With a PIPE_BUF of 4096, a text of 10000 bytes goes out as 4096, 4096 and 1808 if each write
    // is taken whole, with a fresh poll before each.
    ssize_t wrote = write(STDOUT_FILENO, text.data() + at, std::min<std::size_t>(text.size() - at, PIPE_BUF));
    if (wrote < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (wrote < 0) {
      // A reader that has gone is a normal end and leads to status 0; other errors set
      // WriteFailed, which leads to status 2.
      if (errno == EPIPE) {
        run.OutputClosed = true;
      } else {
        run.WriteFailed = true;
      }
      return false;
    }
    at += static_cast<std::size_t>(wrote);
  }
  return true;
}

// The check at the top drops the lines still waiting in a batch once the run is over. The filter
// comes after the answer because it tests the answer too, and a spot counts towards --count only
// when its line was written whole.
void OfferLine(SpotRun& run, const std::string& line) {
  if (Finished(run)) return;
  Spot spot;
  if (ParseSpotLine(line, spot) != SpotLineKind::Spot) return;
  SpotAnswer answer = AnswerSpotCall(run.Answerer, spot.Call);
  if (!SpotPasses(run.Filter, spot, answer, run.Answerer.Station)) return;
  auto now = UtcNow();
  if (Write(run, SpotOutputLine(spot, answer, SpotDay(spot, now), run.Options->Format, run.Options->Unit)))
    ++run.Printed;
}

// SIGINT and SIGTERM as a descriptor of the wait, so that they end the run
// between two lines, never inside one.
int SignalDescriptor() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // The signals must be blocked before signalfd can deliver them; unblocked, they would take their
  // default action and kill the process.
  if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
  return signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
}

// Cuts the input into lines itself, since a read may end anywhere: pending carries the start of a
// line over to the next read, and skipping remembers that the rest of an overlong line is still to
// be dropped.
int ReadStandardInput(SpotRun& run, int signals) {
  std::string pending;
  bool skipping = false;
  char buffer[16384];
  while (!Finished(run)) {
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Fail(UsageFault, "cannot wait for standard input");
    }
    if (ready[1].revents & POLLIN) {
      run.Signalled = true;
      break;
    }
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return Fail(UsageFault, std::string("standard input: ") + std::strerror(errno));
    if (got == 0) {
      // The last line may lack its newline and is still offered, unless it is the tail of an
      // overlong one.
      if (!skipping && !pending.empty()) OfferLine(run, pending);
      break;
    }
    // Finished is asked at each byte, so that the run stops inside a buffer once --count is
    // reached.
    for (ssize_t i = 0; i < got && !Finished(run); ++i) {
      char c = buffer[i];
      if (c == '\n') {
        if (!skipping) OfferLine(run, pending);
        pending.clear();
        skipping = false;
      } else if (!skipping) {
        pending += c;
        // A line longer than a spot can be is passed over whole.
        if (pending.size() > LongestSpotLine + 2) {
          pending.clear();
          skipping = true;
        }
      }
    }
  }
  return run.WriteFailed ? Fail(UsageFault, "the spots cannot be written") : Done;
}

// Drives the session: each turn reports a changed state, waits for a signal, the node or the
// session's deadline, then lets ClusterStep act and offers the lines it brought.
int ReadNode(SpotRun& run, const ClusterConfig& node, const std::string& call, int signals) {
  std::fprintf(stderr, "trvbeam: reading %s as %s\n", PrintableText(ClusterAddressText(node)).c_str(),
               PrintableLine(call).c_str());
  ClusterSession session = StartCluster(node, call, ClusterClock::now());
  std::vector<std::string> lines;
  std::string said;
  while (!Finished(run)) {
    std::string state = ClusterStateText(session, ClusterClock::now());
    // The state as it changes, without its running count of seconds.
    std::string kind = state.substr(0, state.find(", retrying in"));
    if (kind != said) {
      std::fprintf(stderr, "trvbeam: %s\n", MessageLine(state).c_str());
      said = kind;
    }
    // Stands after the report above, so that the reason for stopping has already been told when
    // the loop ends.
    if (session.State == ClusterState::Stopped) break;
    auto now = ClusterClock::now();
    auto deadline = ClusterDeadline(session);
    // Without a deadline the wait is unlimited. Otherwise the time left is rounded up, 0.4 ms to 1
    // ms, as rounding down to 0 would make the loop spin; a deadline already past gives 0.
    int timeout = -1;
    if (deadline != ClusterClock::time_point::max())
      timeout = static_cast<int>(
          std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    pollfd ready[2] = {{signals, POLLIN, 0}, {ClusterDescriptor(session), ClusterPollEvents(session), 0}};
    // The signals come first here, so that the node's entry can be left out while the session has
    // no descriptor.
    int count = ready[1].fd >= 0 ? 2 : 1;
    if (poll(ready, static_cast<nfds_t>(count), timeout) < 0 && errno != EINTR)
      return Fail(UsageFault, "cannot wait for the node");
    if (ready[0].revents & POLLIN) {
      run.Signalled = true;
      break;
    }
    lines.clear();
    // Called after a timeout as well, since that is how the session gets to act on its deadline.
    // The clock is read again because the poll may have lasted long.
    ClusterStep(session, ClusterClock::now(), lines);
    for (const std::string& line : lines) OfferLine(run, line);
    // A command, not a watch: a name that does not resolve ends the run at
    // once, unless the node was reached before (then the network went, and
    // it is waited for).
    if (session.NameFailed && session.Connections == 0) {
      std::string problem = session.Problem.empty() ? "the node's name does not resolve" : session.Problem;
      StopCluster(session);
      return Fail(Unreachable, problem);
    }
  }
  // Taken before StopCluster gets the session, so that it tells what ended the loop.
  bool refused = session.State == ClusterState::Stopped;
  StopCluster(session);
  if (run.WriteFailed) return Fail(UsageFault, "the spots cannot be written");
  // A signal or a full count wins over a refusal and gives status 0.
  if (refused && !Finished(run)) return Refused;
  return Done;
}

}  // namespace

// Options, the node's address and the login call are checked before anything is read from the
// source, so these faults leave standard output empty.
int RunSpots(const BeamOptions& options, const ListStation& station, std::vector<BeamEntry> rows,
             const std::string& stationCall, const std::filesystem::path& installedDirectory) {
  SpotRun run;
  run.Options = &options;
  std::string filterText = options.Filter.value_or("");
  // Checked here, ahead of the filter's own reading, so that the message names --in. --in and
  // --band then join the --filter text as further words, and one filter holds them all.
  if (options.In) {
    BearingText bearing = ReadBearingText(*options.In);
    if (bearing.Kind != BearingTextKind::Sector) return Fail(UsageFault, std::string("--in: ") + BearingTextHelp);
    filterText += " " + *options.In;
  }
  if (options.BandText) {
    if (!ReadBand(*options.BandText))
      return Fail(UsageFault, "--band takes a band: 160m to 70cm (20m, or 20), or other");
    filterText += " " + std::string(BandName(*ReadBand(*options.BandText)));
  }
  SpotFilterRead filter = ReadSpotFilter(filterText);
  if (!filter.Ok) return Fail(UsageFault, "--filter: " + filter.Error);
  run.Filter = filter.Filter;

  // Where the spots come from, before anything is read.
  bool fromInput = options.Cluster == "-" || (!options.Cluster && options.Whats.size() == 1 && options.Whats[0] == "-");
  ClusterConfig node;
  std::string call = stationCall;
  if (!fromInput) {
    // Standard input as the only source was settled above, so "-" found here means that --cluster
    // names a node besides.
    bool alsoInput = options.Whats.size() == 1 && options.Whats[0] == "-";
    if (options.Cluster && alsoInput)
      return Fail(UsageFault,
                  "--spots reads one source: give --cluster HOST:PORT or \"-\" for standard input, not both");
    if (!options.Whats.empty()) return Fail(UsageFault, "--spots takes no WHAT but \"-\" for standard input");
    ClusterSetup setup = options.Cluster ? ReadClusterAddress(*options.Cluster) : ReadClusterConfig(".");
    if (setup.State == ClusterSetupState::None && std::filesystem::exists("CLUSTER.CFG"))
      return Fail(UsageFault,
                  "no node: CLUSTER.CFG names none (one line HOST PORT [CALL]); or give --cluster HOST:PORT");
    if (setup.State == ClusterSetupState::None)
      return Fail(UsageFault, "no node: there is no CLUSTER.CFG here (HOST PORT [CALL]); or give --cluster HOST:PORT");
    if (setup.State == ClusterSetupState::Fault) return Fail(UsageFault, setup.Message);
    node = setup.Config;
    // The node's own call goes before the station's. Letters are made capitals first, so ja1abc/p
    // passes the test below as JA1ABC/P, while an empty call or one with a blank inside fails it.
    if (!node.Call.empty()) call = node.Call;
    for (char& c : call)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    bool callText =
        !call.empty() && call.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-") == std::string::npos;
    if (!callText)
      return Fail(UsageFault, "no call to log in with: TRVMAIN.CFG holds no callsign, and CLUSTER.CFG names none");
  }

  // The country file, read once for the run.
  std::filesystem::path countryFile = FindCountryFile(installedDirectory);
  // A country file that is missing or unreadable is no fault: the message is given and the run
  // goes on with a load that holds no table.
  CountryFileLoad load;
  if (!countryFile.empty()) load = LoadCountryFile(countryFile);
  if (countryFile.empty()) {
    std::fprintf(stderr, "trvbeam: no country file (CTY.DAT): the spots are shown without their places\n");
  } else if (!load.Ok) {
    std::fprintf(stderr, "trvbeam: %s: %s; the spots are shown without their places\n",
                 PrintableLine(countryFile.native(), QuotedPathWidth).c_str(), MessageLine(load.Error).c_str());
  }
  run.Answerer = PrepareSpotAnswerer(std::move(load), station, std::move(rows), options.Unit);

  // Without this, writing to a closed pipe would kill the process before Write could see EPIPE.
  signal(SIGPIPE, SIG_IGN);
  int signals = SignalDescriptor();
  if (signals < 0) return Fail(UsageFault, "cannot take SIGINT and SIGTERM");
  run.Signals = signals;
  // A false result without WriteFailed means a signal or a reader that has gone, both of which end
  // the run with status 0.
  if (!Write(run, SpotHeadLine(options.Format)))
    return run.WriteFailed ? Fail(UsageFault, "the spots cannot be written") : Done;
  int status = fromInput ? ReadStandardInput(run, signals) : ReadNode(run, node, call, signals);
  close(signals);
  return status;
}

}  // namespace tarvek
