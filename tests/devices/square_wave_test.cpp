#include "system/devices/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/devices/sound_measure.h"

namespace tarvek {

namespace {

constexpr int Rate = SquareWaveRate;
const double Full = SquareWave{}.Amplitude;

// The tone that a sample belongs to, by the bounds of a run.
std::size_t ToneAt(const std::vector<std::size_t>& bounds, double position) {
  auto after = std::upper_bound(bounds.begin(), bounds.end(), static_cast<std::size_t>(position));
  return static_cast<std::size_t>(after - bounds.begin()) - 1;
}

}  // namespace

TEST(SquareWave, StartToneIsOneRisingSweepOfTheRightLength) {
  std::vector<Sound> sounds = StartToneSounds();
  std::vector<std::size_t> bounds;
  Samples samples = RenderRun(sounds, &bounds);

  EXPECT_NEAR(static_cast<double>(samples.size()) / Rate, StartToneSeconds, 0.005);
  EXPECT_LE(std::abs(static_cast<double>(samples.size()) - StartToneSeconds * Rate), 1.0);
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    double f = sounds[i].FrequencyHz;
    EXPECT_NEAR(MeasuredFrequency(samples, bounds[i], bounds[i + 1], Rate), f, f * 0.01) << f << " Hz";
    EXPECT_NEAR(static_cast<double>(bounds[i + 1] - bounds[i]), sounds[i].Seconds * Rate, 1.0) << f << " Hz";
  }

  // No gap and no fade between the tones: inside the sweep only the single
  // samples that hold an edge of the wave are quieter than half the amplitude.
  std::size_t fade = static_cast<std::size_t>(FadeSamples(SquareWave{}));
  EXPECT_LE(LongestQuietRun(samples, fade, samples.size() - fade, static_cast<int>(Full / 2)), 1u);

  // The phase runs on: every half cycle lasts between the half periods of the
  // tones it spans, also where one tone gives way to the next.
  std::vector<double> crossings = ZeroCrossings(samples, 0, samples.size());
  ASSERT_GT(crossings.size(), 500u);
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    std::size_t first = ToneAt(bounds, crossings[k]);
    std::size_t last = ToneAt(bounds, crossings[k + 1]);
    double longest = Rate / (2 * sounds[first].FrequencyHz);
    double shortest = Rate / (2 * sounds[last].FrequencyHz);
    double half = crossings[k + 1] - crossings[k];
    EXPECT_GE(half, shortest - 1) << "half cycle " << k << " at sample " << crossings[k];
    EXPECT_LE(half, longest + 1) << "half cycle " << k << " at sample " << crossings[k];
  }
}

TEST(SquareWave, ErrorSoundIsTwoLowTonesWithARestBetween) {
  std::vector<Sound> sounds;
  ASSERT_TRUE(ParseMelody("L60 N1 N0 N1", sounds));
  Samples samples = RenderRun(sounds);
  const double step = 240.0 / (120 * 60) * Rate;  // samples in one sixtieth of a whole note

  EXPECT_NEAR(static_cast<double>(samples.size()), 3 * step, 1.0);
  std::vector<Stretch> tones = SoundingStretches(samples, Rate / 1000);
  ASSERT_EQ(tones.size(), 2u);
  for (const Stretch& tone : tones) {
    EXPECT_NEAR(static_cast<double>(tone.End - tone.Begin), step * 7 / 8, 2.0);
    EXPECT_NEAR(MeasuredFrequency(samples, tone.Begin, tone.End, Rate), 65.41, 0.65);
  }
  EXPECT_EQ(tones[0].Begin, 0u);
  EXPECT_NEAR(static_cast<double>(tones[1].Begin - tones[0].End), step / 8 + step, 2.0);
  EXPECT_NEAR(static_cast<double>(samples.size() - tones[1].End), step / 8, 2.0);
}

TEST(SquareWave, StretchesOfSoundFadeInAndOut) {
  struct Case {
    const char* Name;
    std::vector<Sound> Sounds;
  };
  const Case cases[] = {
      {"a tone alone", {{65.4, 0.05}}},
      {"a tone before a rest", {{65.4, 0.05}, {0, 0.01}}},
      {"tones between rests", {{0, 0.01}, {65.4, 0.03}, {0, 0.01}, {98, 0.03}, {0, 0.01}}},
      {"a sweep of tones", {{65.4, 0.02}, {80, 0.02}, {98, 0.02}}},
  };
  const int fade = FadeSamples(SquareWave{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Samples samples = RenderRun(c.Sounds);
    std::vector<Stretch> stretches = SoundingStretches(samples, 4);
    ASSERT_FALSE(stretches.empty());
    for (const Stretch& s : stretches) {
      ASSERT_GT(s.End - s.Begin, static_cast<std::size_t>(2 * fade));
      EXPECT_LE(std::abs(samples[s.Begin]), Full * 0.01);
      EXPECT_LE(std::abs(samples[s.End - 1]), Full * 0.01);
      // A raised cosine: half way up in the middle of the fade, full after it
      // (low tones, so that no edge of the wave falls into the fades).
      EXPECT_NEAR(std::abs(samples[s.Begin + fade / 2]), Full / 2, Full * 0.05);
      EXPECT_NEAR(std::abs(samples[s.End - 1 - fade / 2]), Full / 2, Full * 0.05);
      EXPECT_EQ(std::abs(samples[s.Begin + fade]), std::lround(Full));
      EXPECT_EQ(std::abs(samples[s.End - 1 - fade]), std::lround(Full));
      for (int i = 1; i < fade; ++i) {
        EXPECT_GE(std::abs(samples[s.Begin + i]), std::abs(samples[s.Begin + i - 1]));
        EXPECT_GE(std::abs(samples[s.End - 1 - i]), std::abs(samples[s.End - i]));
      }
    }
  }
}

TEST(SquareWave, ShortAndInaudibleTones) {
  // A tone shorter than two fades fades in and out at once and never gets loud.
  Samples blip = RenderRun({{1000, 0.0008}});
  ASSERT_EQ(blip.size(), 38u);
  EXPECT_LE(std::abs(blip.front()), Full * 0.01);
  EXPECT_LE(std::abs(blip.back()), Full * 0.01);
  EXPECT_LT(*std::max_element(blip.begin(), blip.end()), Full);

  // Frequencies a sample rate cannot carry are silence of the same length.
  for (double f : {0.0, Rate / 2.0, 30000.0}) {
    Samples silence = RenderRun({{440, 0.01}, {f, 0.01}, {440, 0.01}});
    ASSERT_EQ(silence.size(), 1440u) << f;
    EXPECT_EQ(SoundingStretches(silence, 4).size(), 2u) << f;
  }
}

TEST(SquareWave, SampleCountsAddUpOverARun) {
  struct Case {
    const char* Name;
    Sound Each;
    int Count;
  };
  const Case cases[] = {
      {"sounds shorter than a sample", {440, 0.00001}, 1000},
      {"a third of a sample over", {440, 1.0 / 3 / Rate + 0.001}, 999},
      {"two thirds of a sample over", {0, 2.0 / 3 / Rate + 0.001}, 999},
      {"start tone lengths", {600, 0.3 / 18.2}, 15},
  };
  for (const Case& c : cases) {
    SquareWave wave;
    Samples samples;
    for (int i = 0; i < c.Count; ++i) RenderSound(c.Each, wave, samples);
    double exact = c.Each.Seconds * c.Count * Rate;
    EXPECT_LE(std::abs(static_cast<double>(samples.size()) - exact), 0.5 + 1e-6) << c.Name;
  }
}

}  // namespace tarvek
