/*
 * Turns melody text into a list of tones and rests, and keeps time for a speaker that makes no
 * sound. ParseMelody runs a MelodyReader once over the text; tempo, length, octave and style
 * persist from command to command, and each note is worked out from their values at that point.
 * The silent speaker holds a single end time, which Start pushes forward and the ready question
 * measures against the clock.
 */
#include "runtime/console/speaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvek {

void SilentSpeaker::Start(const Sound& sound, std::int64_t nowMs) {
  // The sound begins at the later of now and the previous end: with the end at 1500 and now at
  // 1200, half a second moves the end to 2000.
  endMs_ = std::max(endMs_, static_cast<double>(nowMs)) + sound.Seconds * 1000.0;
}

int SilentSpeaker::MillisecondsUntilReady(std::int64_t nowMs) {
  double left = endMs_ - static_cast<double>(nowMs);
  // Rounded up, so that a remaining fraction of a millisecond does not count as ready.
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void SilentSpeaker::Stop() { endMs_ = 0; }

// Twelve notes double the frequency: note 13 is twice note 1.
double NoteFrequency(int note) { return 65.40639132514966 * std::pow(2.0, (note - 1) / 12.0); }

namespace {

class MelodyReader {
 public:
  explicit MelodyReader(std::string_view text) : text_(text) {}

  bool Read(std::vector<Sound>& sounds) {
    while (true) {
      SkipBlanks();
      if (pos_ >= text_.size()) return true;
      char command = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
      switch (command) {
        case 'T':
          if (!Number(32, 255, tempo_)) return false;
          break;
        case 'L':
          if (!Number(1, 64, length_)) return false;
          break;
        case 'O':
          if (!Number(0, 6, octave_)) return false;
          break;
        case '>': octave_ = std::min(octave_ + 1, 6); break;
        case '<': octave_ = std::max(octave_ - 1, 0); break;
        case 'N': {
          int note = 0;
          if (!Number(0, 84, note)) return false;
          Play(sounds, note, length_, Dots());
          break;
        }
        case 'P': {
          int length = 0;
          if (!Number(1, 64, length)) return false;
          Add(sounds, {0, NoteSeconds(length, Dots())});
          break;
        }
        case 'M': {
          if (pos_ >= text_.size()) return false;
          char style = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
          // F and B are accepted but change nothing.
          if (style == 'N') sounding_ = 7.0 / 8.0;
          else if (style == 'L') sounding_ = 1.0;
          else if (style == 'S') sounding_ = 3.0 / 4.0;
          else if (style != 'F' && style != 'B') return false;
          break;
        }
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G': {
          static constexpr int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
          // Notes count from 1, as 0 is a rest: C in octave 4 is 4 * 12 + 0 + 1 = 49.
          int note = octave_ * 12 + semitone[command - 'A'] + 1;
          if (pos_ < text_.size() && (text_[pos_] == '#' || text_[pos_] == '+')) {
            ++note;
            ++pos_;
          } else if (pos_ < text_.size() && text_[pos_] == '-') {
            --note;
            ++pos_;
          }
          int length = length_;
          // The length must follow directly: in "C 4" the 4 is read as a command and refused.
          if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            if (!Number(1, 64, length)) return false;
          }
          // C- in octave 0 would come to 0 and turn into a rest, B+ in octave 6 to 85; both are
          // held at the ends of the scale.
          Play(sounds, std::clamp(note, 1, 84), length, Dots());
          break;
        }
        default: return false;
      }
    }
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
  }

  // Reads a number after optional blanks; on failure, with no digits or out of range, value stays
  // as it was.
  bool Number(int least, int most, int& value) {
    SkipBlanks();
    std::size_t start = pos_;
    long number = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // The cap keeps a long run of digits from overflowing and still lies above every limit asked
      // for.
      number = std::min(number * 10 + (text_[pos_] - '0'), 100000L);
      ++pos_;
    }
    if (pos_ == start || number < least || number > most) return false;
    value = static_cast<int>(number);
    return true;
  }

  // Each dot lengthens by half again, so two dots give 2.25 times the length.
  int Dots() {
    int dots = 0;
    while (pos_ < text_.size() && text_[pos_] == '.') {
      ++dots;
      ++pos_;
    }
    return dots;
  }

  // A whole note lasts four quarter notes at the tempo in quarter notes a minute.
  double NoteSeconds(int length, int dots) const { return 240.0 / (tempo_ * length) * std::pow(1.5, dots); }

  void Play(std::vector<Sound>& sounds, int note, int length, int dots) {
    double seconds = NoteSeconds(length, dots);
    if (note == 0) {
      Add(sounds, {0, seconds});
      return;
    }
    // A quarter note at tempo 120 takes 0.5 s; at 7/8 it sounds for 0.4375 s and rests for 0.0625
    // s.
    Add(sounds, {NoteFrequency(note), seconds * sounding_});
    Add(sounds, {0, seconds * (1.0 - sounding_)});
  }

  static void Add(std::vector<Sound>& sounds, Sound sound) {
    // At full sounding time the closing rest has no length and is left out.
    if (sound.Seconds <= 0) return;
    // Neighbouring rests merge into one entry.
    if (sound.FrequencyHz == 0 && !sounds.empty() && sounds.back().FrequencyHz == 0) {
      sounds.back().Seconds += sound.Seconds;
      return;
    }
    sounds.push_back(sound);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  double sounding_ = 7.0 / 8.0;
};

}  // namespace

bool ParseMelody(std::string_view melody, std::vector<Sound>& sounds) {
  // Collected apart, so that a refused melody leaves the caller's list untouched.
  std::vector<Sound> parsed;
  if (!MelodyReader(melody).Read(parsed)) return false;
  sounds.insert(sounds.end(), parsed.begin(), parsed.end());
  return true;
}

}  // namespace tarvek
