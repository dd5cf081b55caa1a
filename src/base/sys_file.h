// File access with failures reported as Windows error codes: reads that stop at a limit no real
// file reaches, and the atomic write that every saved file goes through. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/system.h"

namespace vk {

// Windows codes the program names. On Windows a failure carries the system's own code, any of
// these or another; elsewhere the system's error is mapped onto them.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrNotEnoughMemory = 8;
inline constexpr int kErrSharingViolation = 32;
inline constexpr int kErrBrokenPipe = 109;  // a pipe whose reader has gone
inline constexpr int kErrDiskFull = 112;
inline constexpr int kErrInvalidName = 123;   // Windows only: a name that Windows cannot hold
inline constexpr int kErrNameTooLong = 206;   // Windows only; elsewhere kErrPathNotFound
inline constexpr int kErrFileTooLarge = 223;  // also a read that passes kMaxReadBytes
inline constexpr int kErrPipeClosing = 232;   // Windows only: a pipe whose reader has gone
inline constexpr int kErrUnknown = 1117;

// No input the program reads is near this size (a firmware file is about 1.2 MB); a device, a
// pipe or a hostile file read past it fails with kErrFileTooLarge.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{16} << 20;

// Where a file operation failed, and with which Windows code.
struct FileFailure {
  enum class Stage { Open, Read, Write };
  Stage stage;
  int code;
};

#ifndef _WIN32
// Maps an errno value to a Windows code; `path` tells ENOENT for a missing file (2) from a
// missing folder (3).
int WinCodeFromErrno(int err, const std::string& path);
#endif

// The path made absolute against the current folder, without resolving links.
std::string AbsolutePath(const std::string& path);

// Bytes held once and shared by their copies; made without clearing them first.
class TBytes {
 public:
  TBytes() = default;
  // A copy of `bytes`.
  explicit TBytes(std::string_view bytes);
  // `size` bytes not yet written, to be filled through Data().
  static TBytes ForWriting(std::size_t size);

  char* Data() { return data_.get(); }
  std::string_view View() const { return {data_.get(), size_}; }
  std::size_t Size() const { return size_; }
  // Keeps the first `size` bytes.
  void Shrink(std::size_t size) { size_ = size < size_ ? size : size_; }

 private:
  std::shared_ptr<char[]> data_;
  std::size_t size_ = 0;
};

// Bytes read by position: a file, or bytes already in memory.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // The bytes from `at` on, `count` of them or fewer where the source ends.
  virtual std::string Read(std::uint64_t at, std::size_t count) = 0;
};

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::string Read(std::uint64_t at, std::size_t count) override;

 private:
  std::string_view bytes_;
};

// A file open for reading, read only as far as its reader asks. A regular file is read where it
// is asked; anything else (a pipe, a device) is read from its start and kept, up to
// kMaxReadBytes. Throws FileFailure.
class TInputFile final : public TByteSource {
 public:
  explicit TInputFile(const std::string& path);
  ~TInputFile() override;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  std::string Read(std::uint64_t at, std::size_t count) override;

  // The whole file. A regular file larger than kMaxReadBytes is refused from its size before
  // anything is read; anything else is read until it ends, until `enough` answers true for the
  // block just read, or past kMaxReadBytes, which fails. The last read of the file.
  TBytes ReadAll(const std::function<bool(std::string_view block)>& enough = {});

 private:
  // `count` bytes of a regular file from `at` into `out`; how many there were.
  std::size_t ReadRegular(std::uint64_t at, std::size_t count, char* out);
  // Reads more of a stream into streamed_; false at its end. Fails past kMaxReadBytes.
  bool ReadMore();

  std::string path_;
  sys::FileHandle file_;
  bool regular_ = false;
  std::uint64_t size_ = 0;  // of a regular file
  std::string streamed_;    // what a stream gave so far
  bool ended_ = false;
};

// Receives the bytes of a file being written.
class TByteSink {
 public:
  virtual ~TByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Collects what is written in memory.
class TStringSink final : public TByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Writes what `produce` gives to a temporary file `.NAME.vornakelpid-XXXXXX` beside the target,
// flushes it to disk, renames it over the target and flushes the folder where the file system
// allows it; on any failure the target is left as it was and the temporary file is removed. A
// device or a pipe is written in place. Throws FileFailure, or what `produce` throws.
// On Linux a symbolic link is followed, an existing target keeps its permissions, and one
// without any write permission bit is refused with code 5, even for root. On Windows an existing
// target keeps its attributes, and a read-only one is refused with code 5.
void WriteFileAtomically(const std::string& path, const std::function<void(TByteSink&)>& produce);
void WriteFileAtomically(const std::string& path, std::string_view data);

// A folder of the program's own, readable by the user alone, in the system's temporary folder
// ($TMPDIR, else /tmp; on Windows the user's own): `vornakelpid-NAME-XXXXXX`. It goes with what
// it holds when the object goes, and at SIGINT, SIGTERM and SIGHUP, or Ctrl+C and the console's
// closing on Windows, once SetUpSignals has run (the newest such folder). On Linux the folder
// itself is locked (flock) while the object lives, and the system lets the lock go with the
// process however it ends: a folder whose lock can be taken is one a killed program left.
// Throws FileFailure.
class TPrivateFolder {
 public:
  explicit TPrivateFolder(const std::string& name);
  ~TPrivateFolder();
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  sys::FileHandle lock_;  // the folder, open and locked; none where it could not be locked
};

// Removes the folders `vornakelpid-NAME-XXXXXX` of the system's temporary folder that the
// user's own programs left when they were killed (SIGKILL, a crash, a power cut): real folders
// of the user alone, named as TPrivateFolder names them, whose lock no running program holds.
// A link is never followed, neither in the temporary folder nor inside such a folder; anything
// else is left as it is, and so is what cannot be removed. Never fails. On Windows a running
// program's folder is the one it holds open without leave to delete it.
void RemoveAbandonedPrivateFolders(const std::string& name);

// Both programs call this first. Writing past the file size limit or into a closed pipe then
// fails as a write error instead of ending the process; SIGINT, SIGTERM and SIGHUP (on Windows
// Ctrl+C, Ctrl+Break and the console's closing) remove the temporary file of a write under way
// and a private folder, then end the process as they ask.
void SetUpSignals();

// The command line's arguments after the program's name, in UTF-8: on Windows read again from
// the system in UTF-16, since `argv` there holds them in the local code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and error take bytes as they are written, UTF-8 text included: on Windows the
// console is set to show UTF-8 until the program ends, and no "\n" becomes "\r\n".
void SetUpStandardStreams();

}  // namespace vk
