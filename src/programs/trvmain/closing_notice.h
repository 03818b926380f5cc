// The last screen of trvmain: the title block and the notice on passing the
// program on, shown for two seconds or until a key.
#pragma once

namespace tarvek {

void ClosingNotice();

}  // namespace tarvek
