// The program with its window: the application object, the window and the
// event loop. Returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "app/core/vbis000.h"

namespace bs {

int RunWindow(int argc, char** argv, const CycleConfig& config, const std::vector<std::string>& args);

// The window is a loadable module of its own (kWindowModuleName beside the
// program, the platform's suffix added), loaded only when the window is to
// be shown, so that a headless run never loads Qt. Its one exported entry,
// kWindowModuleEntry, is a WindowModuleEntry: RunWindow for the settings
// file, the statement trace (empty: none given) and the codes, in C types
// only, so that the program and the module share no C++ layout.
inline constexpr const char* kWindowModuleName = "branch-server-window";
inline constexpr const char* kWindowModuleEntry = "BsRunWindowModule";
extern "C" {
using WindowModuleEntry = int (*)(int argc, char** argv, const char* settings_path, const char* trace_sql,
                                  int code_count, const char* const* codes);
}

}  // namespace bs
