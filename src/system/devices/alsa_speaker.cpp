#include "system/devices/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "system/devices/square_wave.h"

namespace tarvek {

namespace {

// The writer fades out a tone that nothing follows this long before the
// device would run out of it. The caller, told to go on LeadMs before the end,
// queues a tone that carries on long before; the margin is short so that
// even the first short tone of a run is not faded before the caller can.
constexpr double TailMarginMs = 8;
// How often the writer looks at the device while sound is queued.
constexpr double WriterPollMs = 4;
// Sound still queued this long after it should have ended is dropped: either
// the program was stopped for a while (the sound is stale) or, when the device
// itself holds it, the device has stopped playing and the speaker falls silent.
constexpr double StallMs = 1000;
constexpr unsigned BufferMicroseconds = 100000;
constexpr unsigned PeriodMicroseconds = 10000;

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Keeps whatever a sound library writes to stderr off the terminal while the
// device is opened (ALSA's own messages already go to DropAlsaMessage).
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

struct DeviceFormat {
  unsigned Rate = SquareWaveRate;
  unsigned Channels = 1;
};

// 16-bit samples at 48 kHz, mono where the device takes it, a buffer of about
// 100 ms, started by the first frame written, silence after the last one.
bool SetUp(snd_pcm_t* pcm, DeviceFormat& format) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  if (snd_pcm_hw_params_any(pcm, hw) < 0) return false;
  if (snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0) return false;
  if (snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0) return false;
  if (snd_pcm_hw_params_set_channels_near(pcm, hw, &format.Channels) < 0) return false;
  if (snd_pcm_hw_params_set_rate_near(pcm, hw, &format.Rate, nullptr) < 0) return false;
  unsigned buffer = BufferMicroseconds;
  unsigned period = PeriodMicroseconds;
  snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, nullptr);
  snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, nullptr);
  if (snd_pcm_hw_params(pcm, hw) < 0) return false;
  if (format.Channels < 1 || format.Rate < 8000) return false;

  // The software settings are a refinement: a device that refuses them plays all the same.
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  if (snd_pcm_sw_params_current(pcm, sw) == 0) {
    snd_pcm_uframes_t boundary = 0;
    snd_pcm_sw_params_get_boundary(sw, &boundary);
    snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
    snd_pcm_sw_params_set_silence_threshold(pcm, sw, 0);
    snd_pcm_sw_params_set_silence_size(pcm, sw, boundary);
    snd_pcm_sw_params(pcm, sw);
  }
  return true;
}

}  // namespace

std::int64_t SteadyClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct AlsaSpeaker::Device {
  struct Segment {
    double FrequencyHz = 0;
    std::int64_t Samples = 0;  // not yet rendered
  };

  Device(snd_pcm_t* pcm, DeviceFormat format, SpeakerClock clock)
      : Pcm(pcm), Channels(format.Channels), Clock(std::move(clock)) {
    Wave.SampleRate = static_cast<int>(format.Rate);
  }
  ~Device() {
    if (Pcm) snd_pcm_close(Pcm);
  }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  snd_pcm_t* Pcm = nullptr;  // null once the device has failed
  unsigned Channels = 1;
  SpeakerClock Clock;

  std::mutex Mutex;
  std::condition_variable Wake;
  std::thread Writer;
  bool Quit = false;

  SquareWave Wave;
  std::deque<Segment> Segments;
  std::int64_t Unrendered = 0;         // samples in Segments
  std::vector<std::int16_t> Rendered;  // samples from Written on are not yet on the device
  std::size_t Written = 0;
  std::vector<std::int16_t> Interleaved;
  double EndMs = 0;              // when the queued sounds end by the caller's clock
  std::int64_t ClockOffset = 0;  // the caller's clock minus Clock

  std::int64_t Unwritten() const { return static_cast<std::int64_t>(Rendered.size() - Written); }

  // The last samples of a tone that may still fade out stay off the device.
  std::int64_t Held() const {
    return Wave.Sounding ? std::min<std::int64_t>(FadeSamples(Wave), Wave.SoundingSamples) : 0;
  }

  double MsOfSamples(std::int64_t samples) const { return samples * 1000.0 / Wave.SampleRate; }

  void NoteCallerClock(std::int64_t nowMs) { ClockOffset = nowMs - Clock(); }
  std::int64_t CallerNow() const { return Clock() + ClockOffset; }

  double DeviceDelayMs() {
    snd_pcm_sframes_t frames = 0;
    if (snd_pcm_delay(Pcm, &frames) < 0 || frames < 0) return 0;
    return MsOfSamples(frames);
  }

  void ClearQueue() {
    Segments.clear();
    Unrendered = 0;
    Rendered.clear();
    Written = 0;
    int rate = Wave.SampleRate;
    Wave = SquareWave{};
    Wave.SampleRate = rate;
  }

  // The device is gone: from now on the sounds only take their time.
  void Lose() {
    snd_pcm_close(Pcm);
    Pcm = nullptr;
    ClearQueue();
  }

  // Silences the device at once, ready for the next sound.
  void Drop() {
    if (!Pcm) return;
    snd_pcm_drop(Pcm);
    if (snd_pcm_prepare(Pcm) < 0) Lose();
  }

  // Mends an underrun or a suspend; false when the device cannot go on.
  bool Recover(int error) {
    if (error == -EAGAIN) return true;
    if (error == -ESTRPIPE) {
      // snd_pcm_recover would sleep until the resume ends; try again on the next round instead.
      int resumed = snd_pcm_resume(Pcm);
      if (resumed == -EAGAIN) return true;
      return resumed >= 0 || snd_pcm_prepare(Pcm) >= 0;
    }
    return snd_pcm_recover(Pcm, error, 1) >= 0;
  }

  void RenderAhead(std::int64_t target) {
    while (Unwritten() < target && !Segments.empty()) {
      Segment& next = Segments.front();
      std::int64_t count = std::min(next.Samples, target - Unwritten());
      AppendSamples(Wave, next.FrequencyHz, count, Rendered);
      next.Samples -= count;
      Unrendered -= count;
      if (next.Samples == 0) Segments.pop_front();
    }
  }

  snd_pcm_sframes_t WriteFrames(std::int64_t frames) {
    const std::int16_t* data = Rendered.data() + Written;
    if (Channels == 1) return snd_pcm_writei(Pcm, data, static_cast<snd_pcm_uframes_t>(frames));
    Interleaved.resize(static_cast<std::size_t>(frames) * Channels);
    for (std::int64_t i = 0; i < frames; ++i) {
      std::fill_n(Interleaved.begin() + i * Channels, Channels, data[i]);
    }
    return snd_pcm_writei(Pcm, Interleaved.data(), static_cast<snd_pcm_uframes_t>(frames));
  }

  // Writes as much as the device takes now; false when the device failed.
  bool WriteWhatFits() {
    for (int round = 0; round < 8; ++round) {
      snd_pcm_sframes_t room = snd_pcm_avail_update(Pcm);
      if (room == -EAGAIN) return true;
      if (room < 0) {
        if (!Recover(static_cast<int>(room))) return false;
        continue;
      }
      RenderAhead(room + FadeSamples(Wave));
      std::int64_t frames = std::min<std::int64_t>(room, Unwritten() - Held());
      if (frames <= 0) return true;
      snd_pcm_sframes_t done = WriteFrames(frames);
      if (done == -EAGAIN) return true;
      if (done < 0) {
        if (!Recover(static_cast<int>(done))) return false;
        continue;
      }
      Written += static_cast<std::size_t>(done);
    }
    return true;
  }

  // Milliseconds until a tone with nothing queued after it must fade out so
  // that the device gets its end in time; negative when there is no such tone.
  double FadeDueInMs(std::int64_t nowMs) {
    if (!Segments.empty() || !Wave.Sounding || Unwritten() > Held()) return -1;
    double modelMs = EndMs - static_cast<double>(nowMs) - MsOfSamples(Held());
    return std::max(std::max(DeviceDelayMs(), modelMs) - TailMarginMs, 0.0);
  }

  bool FadeOutIfDue(std::int64_t nowMs) {
    if (FadeDueInMs(nowMs) != 0) return false;
    FadeOut(Wave, Rendered);
    return true;
  }

  void Pump(std::int64_t nowMs) {
    if (!Pcm) return;
    bool fine = WriteWhatFits();
    if (fine && FadeOutIfDue(nowMs)) fine = WriteWhatFits();
    if (!fine) {
      Lose();
      return;
    }
    if (Written == Rendered.size()) {
      Rendered.clear();
      Written = 0;
    } else if (Written > 65536) {
      Rendered.erase(Rendered.begin(), Rendered.begin() + static_cast<std::ptrdiff_t>(Written));
      Written = 0;
    }
  }

  bool Busy() const { return Pcm && (Unrendered > 0 || Unwritten() > 0); }

  void RunWriter() {
    std::unique_lock lock(Mutex);
    while (!Quit) {
      std::int64_t nowMs = CallerNow();
      Pump(nowMs);
      if (!Busy()) {
        Wake.wait(lock);
        continue;
      }
      double waitMs = WriterPollMs;
      double fadeMs = FadeDueInMs(nowMs);
      if (fadeMs >= 0) waitMs = std::clamp(fadeMs, 1.0, WriterPollMs);
      Wake.wait_for(lock, std::chrono::duration<double, std::milli>(waitMs));
    }
  }
};

AlsaSpeaker::AlsaSpeaker(std::unique_ptr<Device> device) : device_(std::move(device)) {
  // Signals stay with the program's own threads.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    device_->Writer = std::thread([this] { device_->RunWriter(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard lock(device_->Mutex);
    device_->Quit = true;
  }
  device_->Wake.notify_all();
  device_->Writer.join();
  // What is left goes to the device as far as it takes it, a last tone faded out.
  Device& d = *device_;
  if (d.Pcm) {
    if (d.Segments.empty()) FadeOut(d.Wave, d.Rendered);
    d.WriteWhatFits();
  }
}

void AlsaSpeaker::Start(const Sound& sound, std::int64_t nowMs) {
  Device& d = *device_;
  {
    std::lock_guard lock(d.Mutex);
    d.NoteCallerClock(nowMs);
    d.EndMs = std::max(d.EndMs, static_cast<double>(nowMs)) + std::max(sound.Seconds, 0.0) * 1000.0;
    if (d.Pcm) {
      std::int64_t samples = TakeSampleCount(d.Wave, sound.Seconds);
      if (samples > 0) {
        d.Segments.push_back({sound.FrequencyHz, samples});
        d.Unrendered += samples;
      }
      d.Pump(nowMs);
    }
  }
  d.Wake.notify_all();
}

int AlsaSpeaker::MillisecondsUntilReady(std::int64_t nowMs) {
  Device& d = *device_;
  std::lock_guard lock(d.Mutex);
  d.NoteCallerClock(nowMs);
  d.Pump(nowMs);
  double left = d.EndMs - static_cast<double>(nowMs);
  if (d.Pcm) {
    double deviceMs = d.MsOfSamples(d.Unrendered + d.Unwritten()) + d.DeviceDelayMs();
    if (static_cast<double>(nowMs) > d.EndMs + StallMs && deviceMs > LeadMs) {
      if (d.DeviceDelayMs() > LeadMs) {
        d.Lose();
      } else {
        d.ClearQueue();
        d.Drop();
      }
    } else {
      left = std::max(left, deviceMs) - LeadMs;
    }
  }
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void AlsaSpeaker::Stop() {
  Device& d = *device_;
  std::lock_guard lock(d.Mutex);
  d.ClearQueue();
  d.EndMs = 0;
  d.Drop();
}

bool AlsaSpeaker::Playing() const {
  std::lock_guard lock(device_->Mutex);
  return device_->Pcm != nullptr;
}

int AlsaSpeaker::SampleRate() const {
  std::lock_guard lock(device_->Mutex);
  return device_->Wave.SampleRate;
}

std::unique_ptr<AlsaSpeaker> OpenAlsaSpeaker(const std::string& deviceName, SpeakerClock clock) {
  snd_lib_error_set_handler(DropAlsaMessage);
  snd_pcm_t* pcm = nullptr;
  DeviceFormat format;
  {
    QuietStderr quiet;
    if (snd_pcm_open(&pcm, deviceName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    if (!SetUp(pcm, format)) {
      snd_pcm_close(pcm);
      return nullptr;
    }
  }
  auto device = std::make_unique<AlsaSpeaker::Device>(pcm, format, std::move(clock));
  try {
    return std::make_unique<AlsaSpeaker>(std::move(device));
  } catch (const std::system_error&) {
    return nullptr;  // no thread to write with: the device closes with the record
  }
}

std::unique_ptr<Speaker> MakeSystemSpeaker() {
  return std::make_unique<LazySpeaker>([]() -> std::unique_ptr<Speaker> {
    if (auto speaker = OpenAlsaSpeaker("default")) return speaker;
    return std::make_unique<SilentSpeaker>();
  });
}

}  // namespace tarvek
