// Every operating-system call of the program, in one place, so that the rest
// builds unchanged on Windows and Linux.
#pragma once

#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bs::platform {

// MAC address of the first network adapter that has one, as six upper-case
// two-digit hexadecimal numbers joined by "-"; "MACAddress Not Found" when
// the machine lists no adapter.
std::string GetMacAddress();
// The machine's computer name.
std::string GetComputerName();
// The name of the operating-system account the program runs as (UTF-8). On
// Linux a user id without an account (nor USER or LOGNAME) gives "uid N"; on
// Windows a failure gives the empty text.
std::string UserName();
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
// Whether users other than the file's owner may read it: on Linux the
// group's or others' read right (of the file a link leads to); on Windows
// false (its access list is not judged here).
bool ReadableByOthers(const std::string& path);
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

// ---- systemd's notifications (a service of Type=notify).
//
// The protocol is one datagram to the AF_UNIX socket systemd names in
// $NOTIFY_SOCKET; it is written here rather than taken from libsystemd, so
// that the program needs no library of systemd's to run where there is no
// systemd, and the Windows build has nothing to leave out.

// Sends `state` (lines such as "READY=1", "WATCHDOG=1", "STOPPING=1",
// "STATUS=text") to the service manager that started the program. False when
// none listens ($NOTIFY_SOCKET not set, as when run by hand, and always on
// Windows) or the datagram could not be sent.
bool NotifyServiceManager(const std::string& state);
// The watchdog interval the service manager keeps for this process, in
// milliseconds ($WATCHDOG_USEC, when $WATCHDOG_PID is unset or this
// process); 0 when it keeps none. The program reports itself alive at least
// every half of it, or is ended and restarted.
int64_t ServiceWatchdogMs();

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
// What the service manager does when the service fails: it ends without
// reporting itself stopped, or (on_error_exit) stops with an exit code other
// than 0.
struct ServiceRecovery {
  // The N-th failure restarts the service after restart_after_s[N-1]
  // seconds; a failure beyond the last entry gets the last entry again, so
  // every failure is followed by a restart.
  std::vector<int> restart_after_s{30, 30, 30};
  // The failures are counted again from none after this many seconds
  // without one.
  int reset_after_s = 86400;
  bool on_error_exit = true;
  // Started at boot a little after the other automatic services, when the
  // network and a database server on the machine are more likely up.
  bool delayed_start = true;

  bool operator==(const ServiceRecovery&) const = default;
};

// Registers the service `name` (shown as `display_name`), started at boot
// with `command_line` (the program's full path first) under the local system
// account, with the recovery of ServiceRecovery{}. False, with the reason in
// `why`, when the service manager refuses the service (for example without
// administrator rights, or the name is taken). A service manager that takes
// the service but refuses a part of its recovery (an older or emulated one)
// leaves it installed: true, with what was refused in `warning`.
bool InstallService(const std::string& name, const std::string& display_name, const std::string& command_line,
                    std::string* why, std::string* warning = nullptr);
// The recovery the service manager keeps for the service `name`. False, with
// the reason in `why`, when there is no such service or the service manager
// cannot tell.
bool QueryServiceRecovery(const std::string& name, ServiceRecovery* out, std::string* why);
// Asks the service `name` to stop when it runs and removes it (the service
// manager deletes it once it has stopped). False, with the reason in `why`,
// when there is no such service or it may not be removed.
bool RemoveService(const std::string& name, std::string* why);

}  // namespace bs::platform
