#include "system/rotator/rotator_session.h"

#include <pthread.h>
#include <signal.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>

#include "system/rotator/hamlib_rotator.h"
#include "system/rotator/rotator_bearing.h"
#include "system/rotator/rotctld_probe.h"

namespace tarvek {

using Clock = std::chrono::steady_clock;

// The session's requests and the thread's results, under one mutex. The
// thread calls hamlib with the mutex released; Poll reads `busy` and `since`
// to give up on a call that takes too long.
struct RotatorSession::Link {
  explicit Link(RotatorConfig settings) : config(std::move(settings)) {}

  const RotatorConfig config;
  std::mutex mutex;
  std::condition_variable wake;

  // Set by the session.
  bool closing = false;       // the thread is to end (and close the rotator)
  bool ended = false;         // the thread has ended by a failure of its own
  std::optional<int> turnTo;  // a bearing to send
  bool readWanted = false;    // ask where the rotator stands
  bool watchWanted = false;   // the same, opening the rotator first where it is not open
  unsigned turnNumber = 0;    // counts the Turns: results of an older one are dropped

  // Set by the thread.
  bool open = false;        // the rotator is open: a turn sends at once
  bool busy = false;        // a call to the rotator is under way
  Clock::time_point since;  // when it began
  std::chrono::milliseconds limit{};
  std::string noAnswer;  // what to say when it is given up
  Clock::time_point lastRead;
  RotatorReport report;
};

namespace {

using Link = RotatorSession::Link;

std::string Line(const std::string& text) { return ShownRotatorText(text, RotatorMessageWidth); }

std::string Seconds(std::chrono::milliseconds limit) {
  return std::to_string((limit.count() + 999) / 1000) + " seconds";
}

// What the rotator is called in a message before it is open.
std::string Named(const RotatorConfig& config) {
  return config.Device.empty() ? "model " + std::to_string(config.Model) : ShownRotatorText(config.Device, 28);
}

// The thread's side: one rotator, opened at the first turn and closed when
// the session ends or the link breaks. Every hamlib call is made with the
// mutex released, between Begin and End.
class Worker {
 public:
  explicit Worker(std::shared_ptr<Link> link) : link_(std::move(link)), lock_(link_->mutex) {}

  void Run() {
    while (true) {
      link_->wake.wait(lock_,
                       [this] { return link_->closing || link_->turnTo || link_->readWanted || link_->watchWanted; });
      if (link_->closing) break;
      if (link_->turnTo) {
        int bearing = *link_->turnTo;
        link_->turnTo.reset();
        DoTurn(bearing, link_->turnNumber);
      } else if (link_->readWanted) {
        link_->readWanted = false;
        link_->watchWanted = false;
        DoRead(link_->turnNumber);
      } else {
        link_->watchWanted = false;
        unsigned number = link_->turnNumber;
        if (rotator_ || Open(number)) DoRead(number);
      }
    }
    Close();
  }

  // Whatever went wrong in the thread itself (no memory) becomes a fault of
  // the turn, never an end of the program.
  void Fail(const std::string& why) {
    if (!lock_.owns_lock()) lock_.lock();
    link_->busy = false;
    link_->ended = true;
    Publish(link_->turnNumber, [&](RotatorReport& report) {
      report.Step = RotatorStep::Fault;
      report.Message = Line(why);
    });
    lock_.unlock();
    rotator_.reset();
  }

 private:
  void Begin(std::chrono::milliseconds limit, std::string noAnswer) {
    link_->busy = true;
    link_->since = Clock::now();
    link_->limit = limit;
    link_->noAnswer = Line(noAnswer);
    lock_.unlock();
  }

  // False when the session gave up meanwhile: then nothing more is done.
  bool End() {
    lock_.lock();
    link_->busy = false;
    return !link_->closing;
  }

  template <typename Change>
  void Publish(unsigned number, Change change) {
    if (number == link_->turnNumber) change(link_->report);
  }

  void Close() {
    lock_.unlock();
    rotator_.reset();
    lock_.lock();
    link_->open = false;
  }

  bool Open(unsigned number) {
    Publish(number, [](RotatorReport& report) { report.Opening = true; });
    Begin(RotatorOpenLimit, "Rotator: " + Named(link_->config) + " gave no answer within " + Seconds(RotatorOpenLimit));
    RotatorOpening opening = OpenRotator(link_->config);
    if (!End()) {
      lock_.unlock();
      opening.Rotator.reset();
      lock_.lock();
      return false;
    }
    if (!opening.Fault.empty()) {
      Publish(number, [&](RotatorReport& report) {
        report.Step = RotatorStep::Fault;
        report.Opening = false;
        report.Message = opening.Fault;
      });
      return false;
    }
    link_->open = true;
    Publish(number, [](RotatorReport& report) { report.Opening = false; });
    rotator_ = std::move(opening.Rotator);
    where_ = opening.Where;
    network_ = opening.Network;
    answered_ = false;
    minAzimuth_ = opening.MinAzimuth;
    maxAzimuth_ = opening.MaxAzimuth;
    // A range that is no range (no number, endless, upside down) says
    // nothing: the rotator is taken to turn once round, 0 to 360.
    if (!std::isfinite(minAzimuth_) || !std::isfinite(maxAzimuth_) || minAzimuth_ >= maxAzimuth_) {
      minAzimuth_ = 0;
      maxAzimuth_ = 360;
    }
    return true;
  }

  void DoTurn(int bearing, unsigned number) {
    bool freshlyOpened = false;
    while (!link_->closing) {
      if (!rotator_) {
        if (!Open(number)) return;
        freshlyOpened = true;
      }
      if (number != link_->turnNumber) return;  // a newer turn waits: it is sent instead
      Publish(number, [&](RotatorReport& report) {
        report.MinAzimuth = minAzimuth_;
        report.MaxAzimuth = maxAzimuth_;
      });
      // The dial reads 0 where the antenna points Offset degrees.
      std::optional<double> azimuth = AzimuthForBearing(bearing - link_->config.Offset, minAzimuth_, maxAzimuth_);
      if (!azimuth) {
        Publish(number, [&](RotatorReport& report) {
          report.Step = RotatorStep::Fault;
          report.Message =
              Line("Rotator cannot reach " + std::to_string(bearing) + " degrees: it turns from " +
                   std::to_string(std::lround(minAzimuth_)) + " to " + std::to_string(std::lround(maxAzimuth_)));
        });
        return;
      }
      Begin(RotatorRequestLimit,
            "Rotator: no answer from " + ShownRotatorText(where_, 28) + " within " + Seconds(RotatorRequestLimit));
      RotatorAnswer answer = SendRotatorTo(rotator_.get(), where_, bearing, *azimuth);
      if (!End()) return;
      if (answer.Ok) {
        answered_ = true;
        link_->lastRead = Clock::now() - RotatorReadInterval;  // the first reading at once
        Publish(number, [&](RotatorReport& report) {
          report.Sent = true;
          report.Azimuth = *azimuth;
        });
        return;
      }
      if (answer.Link != RotatorLink::Kept) Close();
      // A connection that went away since the last turn (a rotctld started
      // again) is opened afresh once before the fault is told.
      if (answer.Link == RotatorLink::Lost && !freshlyOpened) {
        freshlyOpened = true;
        continue;
      }
      if (!Explain(answer)) return;
      Publish(number, [&](RotatorReport& report) {
        report.Step = RotatorStep::Fault;
        report.Message = answer.Fault;
      });
      return;
    }
  }

  void DoRead(unsigned number) {
    if (!rotator_) return;
    Begin(RotatorRequestLimit,
          "Rotator: no answer from " + ShownRotatorText(where_, 28) + " within " + Seconds(RotatorRequestLimit));
    RotatorAnswer answer = ReadRotatorPosition(rotator_.get(), where_);
    if (!End()) return;
    if (answer.Ok) answered_ = true;
    if (!answer.Ok && answer.Link != RotatorLink::Kept) {
      Close();
      if (!Explain(answer)) return;
    }
    link_->lastRead = Clock::now();
    Publish(number, [&](RotatorReport& report) {
      if (!answer.Ok) {
        report.Step = RotatorStep::Fault;
        report.Message = answer.Fault;
        return;
      }
      // A position that is no number, or none on a rotator, tells nothing of where it stands.
      if (!std::isfinite(answer.Azimuth) || std::fabs(answer.Azimuth) > 3600) return;
      // A rotator that answers again (watched after a fault) has none.
      if (report.Step == RotatorStep::Fault) {
        report.Step = RotatorStep::Idle;
        report.Message.clear();
      }
      std::optional<double> before = report.Position;
      report.Position = answer.Azimuth;
      report.PositionBearing = BearingOfAzimuth(answer.Azimuth + link_->config.Offset);
      bool near = std::fabs(answer.Azimuth - report.Azimuth) <= RotatorArrivalTolerance;
      bool still = before && std::fabs(answer.Azimuth - *before) < 0.5;
      if (report.Step == RotatorStep::Turning && near && still) report.Step = RotatorStep::Arrived;
    });
  }

  // A rotctld's address where the first request after opening broke the
  // connection: an HTTP or SSH server takes hamlib's opening and hangs up on
  // its first request. What listens there is asked whether it is a rotctld;
  // if not, the fault says so. False when the session gave up meanwhile.
  bool Explain(RotatorAnswer& answer) {
    if (!network_ || answered_ || answer.Link == RotatorLink::Kept) return true;
    Begin(RotatorRequestLimit,
          "Rotator: no answer from " + ShownRotatorText(where_, 28) + " within " + Seconds(RotatorRequestLimit));
    std::string other = NoRotctldFault(where_);
    if (!End()) return false;
    if (!other.empty()) answer.Fault = other;
    return true;
  }

  std::shared_ptr<Link> link_;
  std::unique_lock<std::mutex> lock_;
  RotatorHandle rotator_;
  std::string where_;
  bool network_ = false;   // a rotctld on the network
  bool answered_ = false;  // the rotator has answered a request since it was opened
  double minAzimuth_ = 0;
  double maxAzimuth_ = 0;
};

void Work(std::shared_ptr<Link> link) {
  Worker worker(std::move(link));
  try {
    worker.Run();
  } catch (const std::exception& failure) {
    worker.Fail(std::string("Rotator: ") + failure.what());
  }
}

int WholeBearing(int bearing) { return ((bearing % 360) + 360) % 360; }

}  // namespace

RotatorSession::RotatorSession(RotatorConfig config) : config_(std::move(config)) {}

RotatorSession::~RotatorSession() { Abandon(); }

void RotatorSession::Abandon() {
  if (!link_) return;
  bool busy;
  {
    std::lock_guard<std::mutex> guard(link_->mutex);
    link_->closing = true;
    busy = link_->busy;
  }
  link_->wake.notify_all();
  // A thread still waiting on the rotator ends by itself once hamlib gives
  // up; one that is idle closes the rotator and ends at once.
  if (busy) {
    worker_.detach();
  } else {
    worker_.join();
  }
  link_.reset();
}

bool RotatorSession::Start() {
  auto link = std::make_shared<Link>(config_);
  // The thread takes no signals: Ctrl+C and the others go to the screen's
  // thread, whose wait for a key they are meant to end.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::string failure;
  try {
    worker_ = std::thread(Work, link);
  } catch (const std::system_error& error) {
    failure = error.what();
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!failure.empty()) {
    last_.Step = RotatorStep::Fault;
    last_.Message = Line("Rotator: cannot start its thread (" + failure + ")");
    return false;
  }
  link_ = std::move(link);
  return true;
}

void RotatorSession::Turn(int bearing) {
  last_ = RotatorReport{};
  last_.Step = RotatorStep::Turning;
  last_.Bearing = WholeBearing(bearing);
  last_.Name = Named(config_);
  if (link_) {
    bool ended;
    {
      std::lock_guard<std::mutex> guard(link_->mutex);
      ended = link_->ended;
    }
    if (ended) Abandon();
  }
  if (!link_ && !Start()) return;
  {
    std::lock_guard<std::mutex> guard(link_->mutex);
    ++link_->turnNumber;
    link_->turnTo = last_.Bearing;
    link_->readWanted = false;
    last_.Opening = !link_->open;
    link_->report = last_;
  }
  link_->wake.notify_all();
}

void RotatorSession::Watch() {
  if (link_) {
    bool ended;
    {
      std::lock_guard<std::mutex> guard(link_->mutex);
      ended = link_->ended;
    }
    if (ended) Abandon();
  }
  if (!link_ && !Start()) return;
  {
    std::lock_guard<std::mutex> guard(link_->mutex);
    // A turn under way asks where the rotator stands by itself.
    if (link_->turnTo || link_->readWanted) return;
    link_->watchWanted = true;
  }
  link_->wake.notify_all();
}

RotatorReport RotatorSession::Poll() {
  if (!link_) return last_;
  bool givenUp = false;
  {
    std::lock_guard<std::mutex> guard(link_->mutex);
    Link& link = *link_;
    if (link.busy && Clock::now() - link.since > link.limit) {
      link.report.Step = RotatorStep::Fault;
      link.report.Message = link.noAnswer;
      givenUp = true;
    } else if (link.report.Step == RotatorStep::Turning && link.report.Sent && !link.busy && !link.turnTo &&
               !link.readWanted && Clock::now() - link.lastRead >= RotatorReadInterval) {
      link.readWanted = true;
      link.wake.notify_all();
    }
    last_ = link.report;
  }
  // The thread stuck in that call is left to it; the next Turn opens the
  // rotator again with a thread of its own.
  if (givenUp) Abandon();
  return last_;
}

}  // namespace tarvek
