/*
 * Renders each presented grid to terminal bytes and adds up their number, so that subtracting the
 * totals stored at two key waits gives the traffic between them.
 */
#include "bench/frame_backend.h"

#include "model/records/cp437.h"

namespace tarvek {

void FrameBackend::Present(const ScreenGrid& screen, const CursorState& cursor) {
  std::string bytes = RenderFrame(screen, cursor, renderer_, mode_);
  BytesSent += bytes.size();
  if (!bytes.empty()) ++Frames;
  shown_ = screen;
}

void FrameBackend::ReadKeys(int, std::vector<std::string>& keys) {
  // Recorded before the script is checked, so the wait that throws counts too: a one-key script
  // leaves two entries.
  Waits.push_back({BytesSent, shown_});
  if (keys_.empty()) throw ScriptEnd{};
  decoder_.Feed(keys_.front(), 0, keys);
  keys_.pop_front();
}

std::size_t VisibleGlyphBytes(const ScreenGrid& screen) {
  std::size_t bytes = 0;
  for (const Cell& cell : screen.Cells) {
    if (cell.Character == ' ' || cell.Character == 0 || cell.Character == 255) continue;
    bytes += PcGlyphUtf8(cell.Character).size();
  }
  return bytes;
}

}  // namespace tarvek
