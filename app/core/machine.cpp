/*
 * Gathers the running program's path, the first adapter's MAC address and the computer name from
 * the platform layer into one MachineIdentity.
 */
#include "app/core/machine.h"

#include "platform/platform.h"

namespace bs {

std::string sg_GetMacAddress() { return platform::GetMacAddress(); }
std::string sg_GetComputerName() { return platform::GetComputerName(); }

MachineIdentity ThisMachine() {
  MachineIdentity m;
  m.program_path = platform::ProgramPath();
  m.mac_address = sg_GetMacAddress();
  m.computer_name = sg_GetComputerName();
  return m;
}

}  // namespace bs
