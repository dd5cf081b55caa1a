// POSIX file access with failures reported as Windows error codes, and the atomic write that
// every saved file goes through.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vk {

// Windows codes the program names.
inline constexpr int kErrFileNotFound = 2;
inline constexpr int kErrPathNotFound = 3;
inline constexpr int kErrTooManyOpenFiles = 4;
inline constexpr int kErrAccessDenied = 5;
inline constexpr int kErrNotEnoughMemory = 8;
inline constexpr int kErrSharingViolation = 32;
inline constexpr int kErrDiskFull = 112;
inline constexpr int kErrFileTooLarge = 223;
inline constexpr int kErrUnknown = 1117;

// Where a file operation failed, and with which Windows code.
struct FileFailure {
  enum class Stage { Open, Read, Write };
  Stage stage;
  int code;
};

// Maps an errno value to a Windows code; `path` tells ENOENT for a missing file (2) from a
// missing folder (3).
int WinCodeFromErrno(int err, const std::string& path);

// The system's French text for a Windows code, without a trailing full stop.
std::string SystemErrorText(int code);

// The path made absolute against the current folder, without resolving links.
std::string AbsolutePath(const std::string& path);

// Opens `path` for reading and hands its bytes to `consume` in blocks of up to 1 MiB until the
// end of the file or until `consume` returns false. Throws FileFailure.
void ReadFileBlocks(const std::string& path,
                    const std::function<bool(std::string_view block)>& consume);

// Reads the whole file. Throws FileFailure.
std::string ReadWholeFile(const std::string& path);

// Writes `data` to a temporary file beside the target, flushes it to disk and renames it over
// the target; on any failure the target is left as it was and the temporary file is removed.
// A symbolic link is followed, an existing target keeps its permissions, and an existing target
// without any write permission bit is refused with code 5, even for root. A device or a pipe is
// written in place. Throws FileFailure.
void WriteFileAtomically(const std::string& path, std::string_view data);

}  // namespace vk
