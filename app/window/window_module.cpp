// The window module's entry (see window_main.h): the only symbol the module
// exports.
#include <string>
#include <type_traits>
#include <vector>

#include "app/core/machine.h"
#include "app/window/window_main.h"

#ifdef _WIN32
#define BS_MODULE_EXPORT __declspec(dllexport)
#else
#define BS_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// Declared here alone: the program looks it up by name (kWindowModuleEntry).
extern "C" BS_MODULE_EXPORT int BsRunWindowModule(int argc, char** argv, const char* settings_path,
                                                   const char* trace_sql, int code_count, const char* const* codes);

extern "C" BS_MODULE_EXPORT int BsRunWindowModule(int argc, char** argv, const char* settings_path,
                                                   const char* trace_sql, int code_count, const char* const* codes) {
  bs::CycleConfig config;
  config.machine = bs::ThisMachine();
  config.settings_path = settings_path != nullptr ? settings_path : "";
  config.trace_sql = trace_sql != nullptr ? trace_sql : "";
  std::vector<std::string> args;
  for (int i = 0; i < code_count; ++i) args.emplace_back(codes[i] != nullptr ? codes[i] : "");
  return bs::RunWindow(argc, argv, config, args);
}

// The entry has the type the program calls it through.
static_assert(std::is_same_v<decltype(&BsRunWindowModule), bs::WindowModuleEntry>);
