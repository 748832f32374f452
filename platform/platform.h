// Every operating-system call of the program, in one place, so that the rest
// builds unchanged on Windows and Linux.
#pragma once

#include <cstdio>
#include <string>

namespace bs::platform {

// MAC address of the first network adapter that has one, as six upper-case
// two-digit hexadecimal numbers joined by "-"; "MACAddress Not Found" when
// the machine lists no adapter.
std::string GetMacAddress();
// The machine's computer name.
std::string GetComputerName();
// Full path of the running program.
std::string ProgramPath();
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
// What tells one file from another at the same path (device and inode),
// so that a file replaced under a name is noticed; empty when the file is
// missing or the platform cannot tell.
std::string FileIdentity(const std::string& path);
// Opens `path` for appending, creating it if need be, readable and writable
// by its owner only (an older file's wider rights are narrowed). Null when
// the file cannot be opened or `path` is a symbolic link; the caller closes
// the stream.
std::FILE* OpenOwnerOnlyForAppend(const std::string& path);

}  // namespace bs::platform
