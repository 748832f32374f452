// Every operating-system call of the program, in one place, so that the rest
// builds unchanged on Windows and Linux.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace bs::platform {

// MAC address of the first network adapter that has one, as six upper-case
// two-digit hexadecimal numbers joined by "-"; "MACAddress Not Found" when
// the machine lists no adapter.
std::string GetMacAddress();
// The machine's computer name.
std::string GetComputerName();
// Full path of the running program.
std::string ProgramPath();
// "Its owner only", here and below: on Linux rights 0600 (folders 0700); on
// Windows a protected access list with one entry, full access for the
// account the program runs as (the service account under the service
// manager), nothing inherited.
//
// Creates (or replaces) a text file that only its owner may read and write.
// A symbolic link or anything but a plain file at `path` is refused (false),
// never written through.
bool WriteOwnerOnlyFile(const std::string& path, const std::string& text);
// Narrows an existing plain file to its owner's reading and writing; false
// when `path` is a symbolic link or cannot be changed.
bool MakeOwnerOnly(const std::string& path);
// Creates a folder (and its parents); true if it exists afterwards.
bool EnsureFolder(const std::string& path);
// As EnsureFolder, for a folder only its owner may enter: created with rights
// 0700, an existing one of ours with wider rights narrowed to 0700. False,
// with the reason in `why`, when it cannot be created or `path` is a symbolic
// link or no folder.
bool EnsurePrivateFolder(const std::string& path, std::string* why = nullptr);
bool FileExists(const std::string& path);
// Folder separator of the platform.
char Separator();
// Whether a window can be shown (on Linux: a display server is named).
bool DisplayAvailable();
// Watches SIGINT/SIGTERM from now on (on Windows also the console's Ctrl+C,
// Ctrl+Break, close, log-off and shut-down events); StopSignalled() tells
// whether one came.
void WatchStopSignals();
bool StopSignalled();
// The program has finished what it had in hand after a stop. On Windows a
// console that is closing waits for this (as long as the system allows)
// before the process is ended; elsewhere it does nothing.
void StoppedCleanly();
// Creates `path` with `text` only when no file of that name exists (never
// overwrites), readable and writable by its owner only. A symbolic link of
// that name takes the name; a folder of the file that is itself a symbolic
// link is refused. 0: written; 1: the name is taken; 2: another failure.
int CreateNewFile(const std::string& path, const std::string& text);
// The simple case folding of a Unicode code point (what a comparison
// without regard to case compares): 'É' and 'é' both give 'é'.
char32_t FoldCase(char32_t c);
// What tells one file from another at the same path (device and inode; on
// Windows volume serial number and file index), so that a file replaced
// under a name is noticed; empty when the file is missing or the platform
// cannot tell.
std::string FileIdentity(const std::string& path);
// Opens `path` for appending, creating it if need be, readable and writable
// by its owner only (an older file's wider rights are narrowed). Null when
// the file cannot be opened, `path` is a symbolic link or anything but a
// plain file (a FIFO is not waited for), or (on Linux) the file is another
// user's or cannot be narrowed; the caller closes the stream.
std::FILE* OpenOwnerOnlyForAppend(const std::string& path);

// An exclusive lock on a file, held by this process until Release or the
// object goes, and released by the system when the process ends in any way
// (kill included): a lock is never left behind by a dead holder. On Linux
// flock; on Windows LockFileEx on a byte far past the file's text, so the
// text stays readable beside the lock.
class ProcessLock {
 public:
  enum class Result {
    kLocked,  // this process holds the lock now
    kHeld,    // another process holds it
    kFailed,  // the file cannot be opened or locked
  };
  ProcessLock() = default;
  ~ProcessLock() { Release(); }
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  // Opens `path` (created readable and writable by its owner only; a link
  // or anything but a plain file is refused) and takes the lock without
  // waiting. kLocked: the file's text is replaced by `holder`. kHeld:
  // `*detail` receives the holder's text (empty when it cannot be read).
  // kFailed: `*detail` receives the reason.
  Result Acquire(const std::string& path, const std::string& holder, std::string* detail);
  void Release();
  bool held() const { return held_; }

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  bool held_ = false;
};

// This process's id.
long ProcessId();

// `text` with each line feed written as the platform's text files end a
// line: carriage return and line feed on Windows, unchanged elsewhere.
std::string NativeLineEnds(std::string_view text);

// ---- Loadable modules.

// The file name of the loadable module `name`: name.so on Linux, name.dll on
// Windows.
std::string ModuleFileName(const std::string& name);
// Loads the module at `path` (dlopen; LoadLibraryExW on Windows) for the rest
// of the process and returns the address of its exported `symbol`; null, with
// the reason in `why` (missing file, a library it needs, no such symbol), when
// either fails.
void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string* why);

// ---- The Windows service manager (elsewhere every call fails with a reason).

// When the service manager started this program as the service `name`:
// reports it running, runs `body` on the service's thread, makes a stop or
// shut-down control ask the body to stop (StopSignalled) while the service
// reports "stop pending" until the body returns, then reports it stopped
// with the body's exit code in `*exit_code`. True once the service has run;
// false, with the reason in `why`, when the program was not started by the
// service manager.
bool RunAsService(const std::string& name, const std::function<int()>& body, int* exit_code, std::string* why);
// Registers the service `name` (shown as `display_name`), started at boot
// with `command_line` (the program's full path first) under the local system
// account. False, with the reason in `why`, when the service manager refuses
// it (for example without administrator rights, or the name is taken).
bool InstallService(const std::string& name, const std::string& display_name, const std::string& command_line,
                    std::string* why);
// Asks the service `name` to stop when it runs and removes it (the service
// manager deletes it once it has stopped). False, with the reason in `why`,
// when there is no such service or it may not be removed.
bool RemoveService(const std::string& name, std::string* why);

}  // namespace bs::platform
