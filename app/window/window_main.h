// The program with its window: the application object, the window and the
// event loop. Returns the exit code.
#pragma once

#include <string>
#include <vector>

#include "app/core/vbis000.h"

namespace bs {

int RunWindow(int argc, char** argv, const CycleConfig& config, const std::vector<std::string>& args);

}  // namespace bs
