// Whether the processes of a process group have ended, read from /proc.
#pragma once

namespace tarvek {

// The processes of the group that have not ended (a zombie counts as ended:
// its parent may be slow to reap it, or may be gone).
int LiveProcessesInGroup(int group);

// Waits at most timeoutMs until none of the group is left running.
bool GroupEndsWithin(int group, int timeoutMs);

}  // namespace tarvek
