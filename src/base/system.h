// What the file layer asks of the operating system, answered by one file per system:
// posix/system.cpp and windows/system.cpp. Paths are UTF-8 throughout the program; failures are
// thrown as FileFailure with Windows error codes, the system's own on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vk::sys {

#ifdef _WIN32
using FileHandle = void*;
#else
using FileHandle = int;
#endif

// A file open for reading. A regular file is read by position; anything else (a pipe, a
// device) from where it stands.
struct TReadFile {
  FileHandle handle;
  bool regular;
  std::uint64_t size;  // of a regular file
};

// Opens `path` for reading; a folder is refused with kErrAccessDenied.
TReadFile OpenForReading(const std::string& path);
void CloseFile(FileHandle file);
// Up to `count` bytes into `out`, from `at` in a regular file or from where a stream stands; 0
// at the end.
std::size_t ReadAt(FileHandle file, std::uint64_t at, char* out, std::size_t count,
                   const std::string& path);
std::size_t ReadOn(FileHandle file, char* out, std::size_t count, const std::string& path);
// Places a stream read next at `at`.
void SeekTo(FileHandle file, std::uint64_t at, const std::string& path);
void WriteAll(FileHandle file, std::string_view data, const std::string& path);

// Whether `path` names a device, a pipe or a terminal: a file written into, whatever its name,
// rather than replaced.
bool IsStream(const std::string& path);

// Whether `a` and `b` name one and the same regular file, through any path or link: a command
// must not replace a file it reads. False when either is missing or is no regular file (a
// terminal or a pipe may well be both an input and an output).
bool SameRegularFile(const std::string& a, const std::string& b);

// A save under way. A file is written to a temporary file beside it, which Commit flushes to
// disk and puts in its place; it is removed if the save goes no further, also on Ctrl+C or an
// ending signal. A device or a pipe is written into instead. The checks of the target (a
// folder, a read-only file) are made before anything is written.
class TSave {
 public:
  explicit TSave(const std::string& path);
  ~TSave();
  TSave(const TSave&) = delete;
  TSave& operator=(const TSave&) = delete;

  FileHandle Handle() const;
  void Commit();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Six letters and digits, at random, for a name of the program's own.
std::string RandomSuffix();
// A seed for those: names are only to be unlikely to meet, since every such file or folder is
// made only if no other has its name.
std::uint32_t RandomSeed();

// The temporary file's name for a save to `target`, whose first `folderLength` bytes name its
// folder: `.NAME.vornakelpid-XXXXXX` there, NAME cut to a length every system takes, at a
// character's start.
std::string TemporaryNameFor(const std::string& target, std::size_t folderLength);
// Whether `entry`, a name in the target's folder, is named as TemporaryNameFor names the
// temporary files of saves to `target`.
bool IsTemporaryNameFor(std::string_view entry, const std::string& target,
                        std::size_t folderLength);

}  // namespace vk::sys
