// Identity of the machine and of the running program, read once at start-up
// and handed to the window logic, so that tests can name any machine.
#pragma once

#include <string>

namespace bs {

struct MachineIdentity {
  std::string program_path;   // full path of the running program
  std::string mac_address;    // six two-digit hexadecimal numbers joined by "-"
  std::string computer_name;
};

// MAC address of the first network adapter; "MACAddress Not Found" when the
// machine lists none.
std::string sg_GetMacAddress();
// The operating system's computer name.
std::string sg_GetComputerName();

// This machine and this program.
MachineIdentity ThisMachine();

}  // namespace bs
