#include "frame_backend.h"

#include "cp437.h"

void FrameBackend::Present(const ScreenGrid& screen, const CursorState& cursor) {
  std::string bytes = RenderFrame(screen, cursor, renderer_, mode_);
  BytesSent += bytes.size();
  if (!bytes.empty()) ++Frames;
  shown_ = screen;
}

std::string FrameBackend::ReadInput(int) {
  Waits.push_back({BytesSent, shown_});
  if (keys_.empty()) throw ScriptEnd{};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::size_t VisibleGlyphBytes(const ScreenGrid& screen) {
  std::size_t bytes = 0;
  for (const Cell& cell : screen.Cells) {
    if (cell.Character == ' ' || cell.Character == 0 || cell.Character == 255) continue;
    bytes += PcGlyphUtf8(cell.Character).size();
  }
  return bytes;
}
