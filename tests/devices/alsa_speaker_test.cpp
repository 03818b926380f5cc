// The ALSA speaker on devices that ALSA makes from a configuration of the
// test's own: a "file" device that writes what it plays to a WAV file (behind
// a "null" device that takes everything at once), a file device whose writes
// fail, and devices that do not open.
#include "system/devices/alsa_speaker.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "tests/devices/sound_measure.h"

namespace tarvek {

namespace {

class AlsaDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    directory = std::filesystem::temp_directory_path() / ("tarvek-sound-" + std::to_string(random()));
    std::filesystem::create_directories(directory);
  }

  void TearDown() override {
    unsetenv("ALSA_CONFIG_PATH");
    snd_config_update_free_global();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  // ALSA reads this configuration alone, instead of the system's.
  void UseConfig(const std::string& text) {
    std::filesystem::path path = directory / "asound.conf";
    std::ofstream(path) << text;
    setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    snd_config_update_free_global();
  }

  std::string WavPath() const { return (directory / "played.wav").string(); }

  void UseWavDevice() {
    UseConfig("pcm.!default {\n  type file\n  slave.pcm \"nowhere\"\n  file \"" + WavPath() +
              "\"\n  format \"wav\"\n}\npcm.nowhere { type null }\n");
  }

  std::unique_ptr<AlsaSpeaker> Open() {
    return OpenAlsaSpeaker("default", [this] { return now.load(); });
  }

  // Plays sounds as the console does: each is started, then the caller waits
  // until the speaker lets it go on. Returns how long the caller waited.
  std::int64_t PlayLikeTheConsole(Speaker& speaker, const std::vector<Sound>& sounds) {
    std::int64_t start = now;
    for (const Sound& sound : sounds) {
      speaker.Start(sound, now);
      for (int left = speaker.MillisecondsUntilReady(now); left > 0; left = speaker.MillisecondsUntilReady(now)) {
        now += std::min(left, 10);
      }
    }
    return now - start;
  }

  // Lets the last sound play out and closes the device, which completes the file.
  void Finish(std::unique_ptr<AlsaSpeaker>& speaker) {
    now += 500;
    EXPECT_EQ(speaker->MillisecondsUntilReady(now), 0);
    speaker.reset();
  }

  WavFile Played() {
    WavFile wav;
    EXPECT_TRUE(ReadWav(WavPath(), wav));
    EXPECT_EQ(wav.SampleRate, SquareWaveRate);
    EXPECT_EQ(wav.Channels, 1);
    EXPECT_EQ(wav.BitsPerSample, 16);
    return wav;
  }

  std::filesystem::path directory;
  std::atomic<std::int64_t> now{1'000'000};
};

// What a call writes to stderr, through the file descriptor.
template <typename Body>
std::string StderrOf(Body body) {
  char path[] = "/tmp/tarvek-stderr-XXXXXX";
  int capture = mkstemp(path);
  int saved = dup(STDERR_FILENO);
  dup2(capture, STDERR_FILENO);
  body();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(capture);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path);
  return text;
}

std::vector<Sound> ErrorSound() {
  std::vector<Sound> sounds;
  ParseMelody("L60 N1 N0 N1", sounds);
  return sounds;
}

}  // namespace

TEST_F(AlsaDevice, PlaysTheStartToneAndTheErrorSoundWithoutAGap) {
  struct Case {
    const char* Name;
    std::vector<Sound> Sounds;
    double Seconds;
  };
  const Case cases[] = {
      {"start tone", StartToneSounds(), StartToneSeconds},
      {"error sound", ErrorSound(), 3 * 240.0 / (120 * 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UseWavDevice();
    std::unique_ptr<AlsaSpeaker> speaker = Open();
    ASSERT_TRUE(speaker);
    ASSERT_EQ(speaker->SampleRate(), SquareWaveRate);

    // The caller goes on a little before the sound has ended, so that what it
    // plays next follows on.
    std::int64_t waited = PlayLikeTheConsole(*speaker, c.Sounds);
    EXPECT_NEAR(static_cast<double>(waited), c.Seconds * 1000 - AlsaSpeaker::LeadMs, 11);
    EXPECT_TRUE(speaker->Playing());
    Finish(speaker);

    // The device got the sweep or the melody whole: sample for sample the
    // rendering of the run, faded only at the ends of its stretches.
    WavFile wav = Played();
    std::vector<std::size_t> bounds;
    Samples expected = RenderRun(c.Sounds, &bounds);
    EXPECT_NEAR(static_cast<double>(wav.Data.size()) / SquareWaveRate, c.Seconds, 0.005);
    ASSERT_EQ(wav.Data.size(), expected.size());
    auto differ = std::mismatch(wav.Data.begin(), wav.Data.end(), expected.begin());
    EXPECT_TRUE(differ.first == wav.Data.end()) << "first differs at sample " << (differ.first - wav.Data.begin());
    for (std::size_t i = 0; i < c.Sounds.size(); ++i) {
      double f = c.Sounds[i].FrequencyHz;
      if (f == 0) continue;
      EXPECT_NEAR(MeasuredFrequency(wav.Data, bounds[i], bounds[i + 1], SquareWaveRate), f, f * 0.01) << i;
    }
  }
}

TEST_F(AlsaDevice, ToneTheCallerLeavesFadesOutOnItsOwn) {
  // The caller goes on after a tone and comes back only when the tone has long
  // ended: the writer has faded the tone out in time, and the next tone starts
  // a stretch of its own.
  UseWavDevice();
  std::unique_ptr<AlsaSpeaker> speaker = Open();
  ASSERT_TRUE(speaker);
  PlayLikeTheConsole(*speaker, {{1000, 0.1}});
  now += 500;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  PlayLikeTheConsole(*speaker, {{1000, 0.1}});
  Finish(speaker);

  Samples expected = RenderRun({{1000, 0.1}});
  Samples twice = expected;
  twice.insert(twice.end(), expected.begin(), expected.end());
  WavFile wav = Played();
  ASSERT_EQ(wav.Data.size(), twice.size());
  EXPECT_TRUE(wav.Data == twice);
}

TEST_F(AlsaDevice, StopDropsTheSoundAndTheNextOnePlays) {
  UseWavDevice();
  std::unique_ptr<AlsaSpeaker> speaker = Open();
  ASSERT_TRUE(speaker);
  speaker->Start({100, 65535 / 18.2}, now);  // an hour
  now += 10;
  EXPECT_GT(speaker->MillisecondsUntilReady(now), 3'000'000);
  speaker->Stop();
  EXPECT_EQ(speaker->MillisecondsUntilReady(now), 0);

  PlayLikeTheConsole(*speaker, {{440, 0.05}});
  Finish(speaker);
  WavFile wav = Played();
  Samples after = RenderRun({{440, 0.05}});
  ASSERT_GT(wav.Data.size(), after.size());
  EXPECT_LT(wav.Data.size(), static_cast<std::size_t>(600 * SquareWaveRate));
  EXPECT_TRUE(std::equal(after.begin(), after.end(), wav.Data.end() - static_cast<std::ptrdiff_t>(after.size())));
}

TEST_F(AlsaDevice, ADeviceThatFailsFallsSilentAndKeepsTheTime) {
  UseConfig(
      "pcm.!default { type file slave.pcm \"nowhere\" file \"/dev/full\" format \"raw\" }\n"
      "pcm.nowhere { type null }\n");
  std::unique_ptr<AlsaSpeaker> speaker = Open();
  ASSERT_TRUE(speaker);
  std::string messages = StderrOf([&] {
    std::int64_t waited = PlayLikeTheConsole(*speaker, StartToneSounds());
    EXPECT_FALSE(speaker->Playing());
    EXPECT_NEAR(static_cast<double>(waited), StartToneSeconds * 1000, 11);
    EXPECT_EQ(PlayLikeTheConsole(*speaker, {{440, 0.25}}), 250);
  });
  EXPECT_EQ(messages, "");
}

TEST_F(AlsaDevice, WithoutADeviceTheSpeakerIsSilentAndSaysNothing) {
  const char* configs[] = {
      "pcm.!default { type hw card 9 }\n",
      "pcm.!default { type nosuchkind }\n",
      "pcm.!default { type file slave.pcm \"nosuchdevice\" file \"/dev/null\" }\n",
      "pcm.!default {\n",  // a configuration that does not parse
      "",                  // no default device at all
  };
  for (const char* config : configs) {
    SCOPED_TRACE(config);
    UseConfig(config);
    std::unique_ptr<Speaker> speaker;
    std::string messages = StderrOf([&] {
      speaker = MakeSystemSpeaker();
      // The device is opened at the first sound, not before.
      EXPECT_FALSE(dynamic_cast<LazySpeaker&>(*speaker).IsOpen());
      speaker->Start({440, 0.1}, 0);
      EXPECT_EQ(speaker->MillisecondsUntilReady(0), 100) << "silence that keeps the time";
    });
    EXPECT_EQ(messages, "");
    EXPECT_TRUE(dynamic_cast<LazySpeaker&>(*speaker).IsOpen());
  }
}

TEST(LazySpeakerOpening, OpensAtTheFirstSoundOnly) {
  int opened = 0;
  LazySpeaker speaker([&opened]() -> std::unique_ptr<Speaker> {
    ++opened;
    return std::make_unique<SilentSpeaker>();
  });
  speaker.Stop();
  EXPECT_EQ(speaker.MillisecondsUntilReady(0), 0);
  EXPECT_EQ(opened, 0);
  speaker.Start({440, 0.5}, 1000);
  speaker.Start({440, 0.5}, 1000);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(speaker.MillisecondsUntilReady(1000), 1000);
}

}  // namespace tarvek
