// Key values: "" no key, one character an ordinary key, code 0 and a scan code an extended key.
#pragma once

#include <string>

namespace tarvek {

inline const std::string KeyEnter = "\r";
inline const std::string KeyEscape = "\x1b";
inline const std::string KeyBackspace = "\b";
inline const std::string KeyTab = "\t";
// Ctrl+C as it leaves the decoder; the console turns it into Ctrl+Break.
inline const std::string KeyBreak = "\x03";

// An extended key: code 0 followed by the key's scan code.
inline std::string ExtendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

enum ScanCode {
  ScanShiftTab = 15,
  ScanF1 = 59,
  ScanF2,
  ScanF3,
  ScanF4,
  ScanF5,
  ScanF6,
  ScanF7,
  ScanF8,
  ScanF9,
  ScanF10,
  ScanHome = 71,
  ScanUp = 72,
  ScanPageUp = 73,
  ScanLeft = 75,
  ScanRight = 77,
  ScanEnd = 79,
  ScanDown = 80,
  ScanPageDown = 81,
  ScanInsert = 82,
  ScanDelete = 83,
  ScanF11 = 133,
  ScanF12 = 134,
};

inline const std::string KeyUp = ExtendedKey(ScanUp);
inline const std::string KeyDown = ExtendedKey(ScanDown);
inline const std::string KeyLeft = ExtendedKey(ScanLeft);
inline const std::string KeyRight = ExtendedKey(ScanRight);
inline const std::string KeyHome = ExtendedKey(ScanHome);
inline const std::string KeyEnd = ExtendedKey(ScanEnd);
inline const std::string KeyPageUp = ExtendedKey(ScanPageUp);
inline const std::string KeyPageDown = ExtendedKey(ScanPageDown);
inline const std::string KeyInsert = ExtendedKey(ScanInsert);
inline const std::string KeyDelete = ExtendedKey(ScanDelete);

// True for the scan codes the decoder produces.
bool IsKnownScanCode(int scanCode);

}  // namespace tarvek
