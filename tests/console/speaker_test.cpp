/*
 * Checks that melody text becomes a list of timed sounds, and that a speaker given the current
 * time in milliseconds queues sounds one after another.
 */
#include "runtime/console/speaker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvek {

TEST(Melody, ErrorSoundIsTwoShortLowNotesWithARestBetween) {
  std::vector<Sound> sounds;
  ASSERT_TRUE(ParseMelody("L60 N1 N0 N1", sounds));
  const double step = 240.0 / (120 * 60);  // one sixtieth of a whole note at 120 quarters a minute
  // Three commands give four sounds: the silent eighth after the first N1 merges with the rest N0,
  // and the last N1 leaves its own eighth.
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_NEAR(sounds[0].FrequencyHz, 65.41, 0.01);
  EXPECT_NEAR(sounds[0].Seconds, step * 7 / 8, 1e-9);
  EXPECT_EQ(sounds[1].FrequencyHz, 0);
  EXPECT_NEAR(sounds[1].Seconds, step / 8 + step, 1e-9);
  EXPECT_NEAR(sounds[2].FrequencyHz, 65.41, 0.01);
  EXPECT_NEAR(sounds[3].Seconds, step / 8, 1e-9);
}

TEST(Melody, NotesOctavesAndRefusals) {
  std::vector<Sound> sounds;
  ASSERT_TRUE(ParseMelody("T240 O2 L4 A MS C# P8 ML >C", sounds));  // O0 C is note 1, so O2 A is 440 Hz
  EXPECT_NEAR(sounds[0].FrequencyHz, 440.0, 0.01);
  // A quarter at T240 lasts 60 / 240 = 0.25 s; MS comes only after this note, so the default 7/8
  // holds.
  EXPECT_NEAR(sounds[0].Seconds, 0.25 * 7 / 8, 1e-9);
  // Note 84 lies 83 semitones above note 1: six octaves (64) and eleven semitones.
  EXPECT_NEAR(NoteFrequency(84), 65.406 * 64 * std::pow(2.0, 11.0 / 12), 0.1);
  for (const char* bad : {"X", "L0", "L65", "N85", "T10", "O7", "M", "MX", "N"}) {
    std::vector<Sound> ignored;
    EXPECT_FALSE(ParseMelody(bad, ignored)) << bad;
  }
}

TEST(SilentSpeaker, EachSoundWaitsForTheOneBefore) {
  SilentSpeaker speaker;
  speaker.Start({440, 0.5}, 1000);
  EXPECT_EQ(speaker.MillisecondsUntilReady(1000), 500);
  speaker.Start({440, 0.25}, 1100);
  // The second sound runs from 1500 to 1750, so 650 remain at 1100.
  EXPECT_EQ(speaker.MillisecondsUntilReady(1100), 650);
  EXPECT_EQ(speaker.MillisecondsUntilReady(2000), 0);
  // The queue ran out at 1750, so this sound counts from 3000.
  speaker.Start({0, 0.1}, 3000);
  EXPECT_EQ(speaker.MillisecondsUntilReady(3000), 100);
  speaker.Stop();
  EXPECT_EQ(speaker.MillisecondsUntilReady(3000), 0);
}

}  // namespace tarvek
