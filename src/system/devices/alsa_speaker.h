// The speaker on the sound device: square-wave tones played through ALSA's
// "default" device (so PulseAudio and PipeWire play them too), and the choice
// between it and a silent speaker when a program starts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/console/speaker.h"

namespace tarvek {

// Milliseconds on a steady clock; the one the console's nowMs comes from.
using SpeakerClock = std::function<std::int64_t()>;
std::int64_t SteadyClockMs();

// Plays each sound after the one before it without blocking the caller. The
// caller may go on shortly (LeadMs) before a sound has ended, so that the next
// one follows without a gap; a writer thread keeps the device fed while the
// caller does other things. When the device fails while playing, the speaker
// falls silent and keeps the time the sounds would have taken.
class AlsaSpeaker : public Speaker {
 public:
  static constexpr int LeadMs = 60;

  struct Device;  // the open device and everything queued for it
  explicit AlsaSpeaker(std::unique_ptr<Device> device);
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void Start(const Sound& sound, std::int64_t nowMs) override;
  int MillisecondsUntilReady(std::int64_t nowMs) override;
  void Stop() override;

  // False once the device has failed and the speaker keeps time in silence.
  bool Playing() const;
  int SampleRate() const;

 private:
  std::unique_ptr<Device> device_;
};

// Opens a playback device by its ALSA name without waiting for it and without
// a word on the terminal; empty when it cannot be opened or set up. The clock
// paces the writer thread (tests give a clock of their own).
std::unique_ptr<AlsaSpeaker> OpenAlsaSpeaker(const std::string& deviceName, SpeakerClock clock = SteadyClockMs);

// Opens the speaker it stands for only when the first sound comes, so that
// connecting to a sound server never delays a program's first screen.
class LazySpeaker : public Speaker {
 public:
  using Opener = std::function<std::unique_ptr<Speaker>()>;
  explicit LazySpeaker(Opener open) : open_(std::move(open)) {}

  void Start(const Sound& sound, std::int64_t nowMs) override { Opened().Start(sound, nowMs); }
  int MillisecondsUntilReady(std::int64_t nowMs) override {
    return speaker_ ? speaker_->MillisecondsUntilReady(nowMs) : 0;
  }
  void Stop() override {
    if (speaker_) speaker_->Stop();
  }
  bool IsOpen() const { return speaker_ != nullptr; }

 private:
  Speaker& Opened() {
    if (!speaker_) speaker_ = open_();
    return *speaker_;
  }

  Opener open_;
  std::unique_ptr<Speaker> speaker_;
};

// The speaker for a program: ALSA's "default" device when it opens (at the
// first sound), otherwise a silent speaker that takes the same time.
std::unique_ptr<Speaker> MakeSystemSpeaker();

}  // namespace tarvek
