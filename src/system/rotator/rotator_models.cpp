#include "system/rotator/rotator_models.h"

#include <hamlib/rotator.h>

namespace tarvek {

namespace {

int DropHamlibMessage(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) { return 0; }

RotatorPort PortOf(int portType) {
  switch (portType) {
    case RIG_PORT_NONE: return RotatorPort::None;
    case RIG_PORT_SERIAL: return RotatorPort::Serial;
    case RIG_PORT_NETWORK: return RotatorPort::Network;
    default: return RotatorPort::Other;
  }
}

}  // namespace

void QuietHamlib() {
  rig_set_debug(RIG_DEBUG_NONE);
  rig_set_debug_callback(DropHamlibMessage, nullptr);
}

RotatorModel FindRotatorModel(int model) {
  QuietHamlib();
  RotatorModel found;
  // The backend that holds the model is loaded first: before that hamlib
  // knows only the models of backends already in use.
  if (model <= 0 || rot_check_backend(model) != RIG_OK) return found;
  const rot_caps* caps = rot_get_caps(model);
  if (caps == nullptr) return found;
  found.Known = true;
  found.Port = PortOf(caps->port_type);
  return found;
}

}  // namespace tarvek
