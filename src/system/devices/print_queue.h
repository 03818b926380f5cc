// What `lpoptions` tells of the default print queue: whether the job's bytes
// reach the printer as they are (a raw queue) or a driver lays them out.
#pragma once

#include <string_view>

namespace tarvek {

enum class QueueKind { Unknown, Raw, WithDriver };

// From what `lpoptions` prints for the default destination: its options as
// name=value separated by blanks, values with blanks quoted. A queue is raw
// when CUPS names its model "Local Raw Printer" (it has no driver) or when
// the user's options send jobs raw; any other model has a driver.
QueueKind QueueKindFromOptions(std::string_view options);

}  // namespace tarvek
