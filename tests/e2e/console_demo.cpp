// A small program on the console for the terminal tests: a coloured screen,
// a prompt, an echo of what was typed and a key wait that Ctrl+C breaks.
#include "runtime/console/console.h"
#include "runtime/theme/theme.h"
#include "system/terminal/terminal_program.h"

// The entry point stands outside the namespace and takes its names.
using namespace tarvek;

int main() {
  return RunOnTerminal("DEMO", nullptr, nullptr, [] {
    SetColors(14, 1);
    ClearScreen();
    DrawTitleBar(true);
    SetColors(15, 4);
    MoveCursor(5, 10);
    PrintText(Target::Screen, "Box \xda\xc4\xbf \x18\x19 \x01", NoLineEnd);
    SetColors(14, 1);
    MoveCursor(8, 7);
    std::string name = PromptText("Name", WithQuestionMark, WithLineEnd);
    MoveCursor(10, 7);
    PrintText(Target::Screen, "Hello " + name, NoLineEnd);
    SetColors(31, 1);
    CenterText(ContinueText, 25);
    while (true) {
      std::string key = WaitForKey();
      SetColors(14, 1);
      MoveCursor(12, 7);
      PrintText(Target::Screen, key == "q" ? "Bye   " : "Key " + std::to_string(key.size()) + "  ", NoLineEnd);
      if (key == "q") EndProgram();
    }
  });
}
