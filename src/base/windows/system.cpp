// The file layer on Windows: UTF-8 paths handed to the wide (UTF-16) calls, failures with the
// system's own error numbers, saves through a temporary file moved over the target, and Ctrl+C
// or the console's closing.
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/sys_file.h"
#include "base/system.h"

// msvcrt's own splitting of the command line into `argv`, in UTF-16; its last argument points to
// the run-time's _startupinfo, which holds one int.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                              int expandWildcards, int* startInfo);

namespace vk {
namespace {

constexpr int kTempAttempts = 100;
// ReadFile and WriteFile take a DWORD count: at most this much at a time.
constexpr std::size_t kMostPerCall = std::size_t{1} << 30;
// The attributes a replaced file keeps; read-only ones are refused before the save.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
    FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Fail(FileFailure::Stage stage, DWORD code) {
  throw FileFailure{stage, static_cast<int>(code)};
}

[[noreturn]] void FailWithLastError(FileFailure::Stage stage) { Fail(stage, ::GetLastError()); }

// `text` in UTF-16; a path that is no UTF-8 is a name Windows cannot hold.
std::wstring Wide(const std::string& text, FileFailure::Stage stage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (length <= 0) Fail(stage, ERROR_INVALID_NAME);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The temporary file of the save under way and the private folder, for the console's handler,
// which the system runs on a thread of its own while the program goes on. Each is made and
// named under the lock, and moved or removed under it; the handler takes the lock and never
// gives it back, since it ends the process: a file is either made and known to the handler,
// or never made.
std::mutex gPendingLock;
std::wstring gTempPath;
HANDLE gTempHandle = INVALID_HANDLE_VALUE;  // the save's own handle on gTempPath
std::wstring gFolderPath;
UINT gConsoleOutputPage = 0;  // the console's code page before the program set UTF-8

void RestoreConsoleOutputPage() {
  if (gConsoleOutputPage != 0) ::SetConsoleOutputCP(gConsoleOutputPage);
}

void RemoveFolder(const std::wstring& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path), ignored);
}

BOOL WINAPI RemoveTempAndEnd(DWORD) {
  gPendingLock.lock();
  // The save's handle closes first, so the file goes now rather than when the system gets
  // round to closing the handles of the ended process, which may be after its parent saw it end.
  if (gTempHandle != INVALID_HANDLE_VALUE) ::CloseHandle(gTempHandle);
  if (!gTempPath.empty()) ::DeleteFileW(gTempPath.c_str());
  if (!gFolderPath.empty()) RemoveFolder(gFolderPath);
  RestoreConsoleOutputPage();
  // At once, as Windows' own handler would end it, without the program going on meanwhile.
  ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// A handle that closes itself.
class TUniqueHandle {
 public:
  explicit TUniqueHandle(HANDLE handle) : handle_(handle) {}
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  ~TUniqueHandle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// A console, a pipe or NUL: something a save writes into rather than replaces.
bool IsDevice(const std::wstring& path) {
  // No access asked: only the kind of the file, which no other process's sharing can refuse.
  const TUniqueHandle file(::CreateFileW(path.c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file.Valid()) return false;
  const DWORD type = ::GetFileType(file.Get());
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// The length of the folder part of `path`: up to its last separator, or a drive's "C:".
std::size_t FolderLength(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos) return slash + 1;
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// Removes the temporary files that saves to `path` left beside it when they were killed: files
// named as a save names them that no process holds open. A save holds its own open until it
// moves it, and the system closes a killed program's files; a file is taken for deletion only
// when it can be opened by this program alone, never through a link.
void RemoveAbandonedTemporaries(const std::string& path) {
  const std::size_t folderLength = FolderLength(path);
  std::wstring folder;
  try {
    folder = Wide(path.substr(0, folderLength), FileFailure::Stage::Open);
  } catch (const FileFailure&) {
    return;
  }
  WIN32_FIND_DATAW found{};
  const HANDLE listing = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !sys::IsTemporaryNameFor(Utf8(found.cFileName), path, folderLength)) {
      continue;
    }
    const HANDLE file = ::CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  } while (::FindNextFileW(listing, &found));
  ::FindClose(listing);
}

// The letters and digits after a private folder's stem, as sys::RandomSuffix makes them.
constexpr std::size_t kPrivateSuffixLength = 6;

// The user's own temporary folder, which other users cannot read, with its last separator.
std::wstring UserTemporaryFolder() {
  std::wstring base(MAX_PATH + 1, L'\0');
  DWORD length = ::GetTempPathW(static_cast<DWORD>(base.size()), base.data());
  if (length > base.size()) {  // the size it needs
    base.resize(length);
    length = ::GetTempPathW(static_cast<DWORD>(base.size()), base.data());
  }
  if (length == 0 || length > base.size()) FailWithLastError(FileFailure::Stage::Write);
  base.resize(length);
  return base;
}

// Removes what the folder `folder` (ending in a separator) holds: files, and folders with what
// they hold, a few levels down. A link or a junction is removed itself, never followed.
void RemoveContents(const std::wstring& folder, int depth) {
  constexpr int kMaxDepth = 16;
  WIN32_FIND_DATAW found{};
  const HANDLE listing = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + name;
    const DWORD attributes = found.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      ::DeleteFileW(path.c_str());
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      ::RemoveDirectoryW(path.c_str());
    } else if (depth < kMaxDepth) {
      RemoveContents(path + L"\\", depth + 1);
      ::RemoveDirectoryW(path.c_str());
    }
  } while (::FindNextFileW(listing, &found));
  ::FindClose(listing);
}

// A ':' past the drive names a stream inside a file on NTFS, and nothing elsewhere: a save
// refuses it as Windows refuses the other characters a name cannot hold.
bool NamesAStream(const std::string& path) {
  std::size_t from = path.rfind("\\\\?\\", 0) == 0 ? 4 : 0;  // after "\\?\"
  if (path.size() > from + 1 && path[from + 1] == ':') from += 2;  // after the drive
  return path.find(':', from) != std::string::npos;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  try {
    const std::wstring wide = Wide(path, FileFailure::Stage::Open);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return path;
    full.resize(written);
    return Utf8(full);
  } catch (const FileFailure&) {
    return path;
  }
}

sys::TReadFile sys::OpenForReading(const std::string& path) {
  const std::wstring wide = Wide(path, FileFailure::Stage::Open);
  // Others may go on reading it, writing it and saving over it; a folder fails with
  // ERROR_ACCESS_DENIED.
  TUniqueHandle file(::CreateFileW(wide.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) FailWithLastError(FileFailure::Stage::Open);
  const bool regular = ::GetFileType(file.Get()) == FILE_TYPE_DISK;
  LARGE_INTEGER size{};
  if (regular && !::GetFileSizeEx(file.Get(), &size)) FailWithLastError(FileFailure::Stage::Open);
  return {file.Release(), regular, regular ? static_cast<std::uint64_t>(size.QuadPart) : 0};
}

void sys::CloseFile(FileHandle file) { ::CloseHandle(file); }

std::uint32_t sys::RandomSeed() {
  // The clock, the process and the thread, and where the stack lies: std::random_device would
  // load the system's cryptography for this, which costs a tenth of the program's run.
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const auto stack = reinterpret_cast<std::uintptr_t>(&now);
  const std::uint64_t mixed = static_cast<std::uint64_t>(now.QuadPart) ^
                              (std::uint64_t{::GetCurrentProcessId()} << 32) ^
                              ::GetCurrentThreadId() ^ (stack >> 4);
  return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

std::size_t sys::ReadAt(FileHandle file, std::uint64_t at, char* out, std::size_t count,
                        const std::string&) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(at);
  where.OffsetHigh = static_cast<DWORD>(at >> 32);
  DWORD got = 0;
  const auto want = static_cast<DWORD>(std::min(count, kMostPerCall));
  if (!::ReadFile(file, out, want, &got, &where)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    Fail(FileFailure::Stage::Read, error);
  }
  return got;
}

std::size_t sys::ReadOn(FileHandle file, char* out, std::size_t count, const std::string&) {
  DWORD got = 0;
  const auto want = static_cast<DWORD>(std::min(count, kMostPerCall));
  if (!::ReadFile(file, out, want, &got, nullptr)) {
    const DWORD error = ::GetLastError();
    // A pipe whose writer has gone has ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    Fail(FileFailure::Stage::Read, error);
  }
  return got;
}

namespace {

// The volume and the index of the regular file `path` names, read without opening it for
// reading or writing (and so whoever holds it); nothing for anything else.
std::optional<std::pair<DWORD, std::uint64_t>> FileIdentity(const std::string& path) {
  std::wstring wide;
  try {
    wide = Wide(path, FileFailure::Stage::Open);
  } catch (const FileFailure&) {
    return std::nullopt;
  }
  HANDLE file =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = ::GetFileType(file) == FILE_TYPE_DISK &&
                       ::GetFileInformationByHandle(file, &info) != 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  ::CloseHandle(file);
  if (!regular) return std::nullopt;
  return std::make_pair(info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
}

}  // namespace

bool sys::IsStream(const std::string& path) {
  try {
    return IsDevice(Wide(path, FileFailure::Stage::Open));
  } catch (const FileFailure&) {
    return false;
  }
}

bool sys::SameRegularFile(const std::string& a, const std::string& b) {
  const auto first = FileIdentity(a);
  return first && first == FileIdentity(b);
}

void sys::SeekTo(FileHandle file, std::uint64_t at, const std::string&) {
  LARGE_INTEGER where{};
  where.QuadPart = static_cast<LONGLONG>(at);
  if (!::SetFilePointerEx(file, where, nullptr, FILE_BEGIN)) {
    FailWithLastError(FileFailure::Stage::Read);
  }
}

void sys::WriteAll(FileHandle file, std::string_view data, const std::string&) {
  while (!data.empty()) {
    DWORD written = 0;
    const auto want = static_cast<DWORD>(std::min(data.size(), kMostPerCall));
    if (!::WriteFile(file, data.data(), want, &written, nullptr)) {
      FailWithLastError(FileFailure::Stage::Write);
    }
    data.remove_prefix(written);
  }
}

struct sys::TSave::State {
  std::wstring target;
  std::wstring temp;  // empty once moved, or when writing in place
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;  // of an existing target
};

sys::TSave::TSave(const std::string& path) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.target = Wide(path, FileFailure::Stage::Open);
  if (NamesAStream(path)) Fail(FileFailure::Stage::Open, ERROR_INVALID_NAME);
  if (IsDevice(s.target)) {
    s.file = ::CreateFileW(s.target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (s.file == INVALID_HANDLE_VALUE) FailWithLastError(FileFailure::Stage::Open);
    return;
  }

  // An existing target must be a file we may write and replace, which no other process holds
  // without sharing it; a missing folder or a name Windows cannot hold fails here.
  s.attributes = ::GetFileAttributesW(s.target.c_str());
  if (s.attributes != INVALID_FILE_ATTRIBUTES) {
    if ((s.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
      Fail(FileFailure::Stage::Open, ERROR_ACCESS_DENIED);
    }
    const TUniqueHandle probe(::CreateFileW(
        s.target.c_str(), GENERIC_WRITE | DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!probe.Valid()) FailWithLastError(FileFailure::Stage::Open);
  } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
    Fail(FileFailure::Stage::Open, error);
  }

  // What saves to this target left when they were killed goes first.
  RemoveAbandonedTemporaries(path);
  // Made and named to the handler under its lock. Others may not open it, but the handler may
  // remove it while it is open.
  for (int attempt = 0; s.file == INVALID_HANDLE_VALUE; ++attempt) {
    const std::wstring temp = Wide(TemporaryNameFor(path, FolderLength(path)),
                                   FileFailure::Stage::Open);
    const std::lock_guard lock(gPendingLock);
    s.file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (s.file != INVALID_HANDLE_VALUE) {
      s.temp = gTempPath = temp;
      gTempHandle = s.file;
      break;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS || attempt == kTempAttempts) Fail(FileFailure::Stage::Open, error);
  }
}

sys::TSave::~TSave() {
  const std::lock_guard lock(gPendingLock);
  if (state_->file != INVALID_HANDLE_VALUE) ::CloseHandle(state_->file);
  if (state_->temp.empty()) return;
  ::DeleteFileW(state_->temp.c_str());
  gTempPath.clear();
  gTempHandle = INVALID_HANDLE_VALUE;
}

sys::FileHandle sys::TSave::Handle() const { return state_->file; }

void sys::TSave::Commit() {
  State& s = *state_;
  if (s.temp.empty()) {  // written in place
    if (!::CloseHandle(std::exchange(s.file, INVALID_HANDLE_VALUE))) {
      FailWithLastError(FileFailure::Stage::Write);
    }
    return;
  }
  if (!::FlushFileBuffers(s.file)) FailWithLastError(FileFailure::Stage::Write);
  {
    const std::lock_guard lock(gPendingLock);
    gTempHandle = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(std::exchange(s.file, INVALID_HANDLE_VALUE))) {
      FailWithLastError(FileFailure::Stage::Write);
    }
  }
  if (s.attributes != INVALID_FILE_ATTRIBUTES && (s.attributes & kKeptAttributes) != 0) {
    // Where they cannot be given, the save still stands without them.
    (void)::SetFileAttributesW(s.temp.c_str(), s.attributes & kKeptAttributes);
  }
  const std::lock_guard lock(gPendingLock);
  if (!::MoveFileExW(s.temp.c_str(), s.target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailWithLastError(FileFailure::Stage::Write);
  }
  s.temp.clear();
  gTempPath.clear();
}

TPrivateFolder::TPrivateFolder(const std::string& name) : lock_(INVALID_HANDLE_VALUE) {
  const std::string stem = Utf8(UserTemporaryFolder()) + "vornakelpid-" + name + "-";
  for (int attempt = 0;; ++attempt) {
    const std::string path = stem + sys::RandomSuffix();
    const std::wstring wide = Wide(path, FileFailure::Stage::Write);
    const std::lock_guard lock(gPendingLock);
    if (::CreateDirectoryW(wide.c_str(), nullptr)) {
      path_ = path;
      gFolderPath = wide;
      // Held open without leave to delete it: a start that finds it so knows it is in use.
      lock_ = ::CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
      return;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS || attempt == kTempAttempts) {
      Fail(FileFailure::Stage::Write, error);
    }
  }
}

TPrivateFolder::~TPrivateFolder() {
  std::wstring wide;
  try {
    wide = Wide(path_, FileFailure::Stage::Write);  // made from UTF-16: always converts back
  } catch (const FileFailure&) {
    if (lock_ != INVALID_HANDLE_VALUE) ::CloseHandle(lock_);
    return;
  }
  {
    const std::lock_guard lock(gPendingLock);
    if (gFolderPath == wide) gFolderPath.clear();
  }
  // Let go first, or the folder itself could not be removed.
  if (lock_ != INVALID_HANDLE_VALUE) ::CloseHandle(lock_);
  RemoveFolder(wide);
}

void RemoveAbandonedPrivateFolders(const std::string& name) {
  std::wstring base;
  std::wstring stem;
  try {
    base = UserTemporaryFolder();
    stem = Wide("vornakelpid-" + name + "-", FileFailure::Stage::Open);
  } catch (const FileFailure&) {
    return;
  }
  WIN32_FIND_DATAW found{};
  const HANDLE listing = ::FindFirstFileW((base + stem + L"*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring entry = found.cFileName;
    const bool named =
        entry.size() == stem.size() + kPrivateSuffixLength && entry.starts_with(stem) &&
        std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(),
                    [](wchar_t c) {
                      return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                             (c >= L'0' && c <= L'9');
                    });
    if (!named || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      continue;
    }
    // A running program holds its folder open without leave to delete it: this open fails.
    const std::wstring path = base + entry;
    TUniqueHandle folder(::CreateFileW(path.c_str(), DELETE | FILE_LIST_DIRECTORY,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    if (!folder.Valid()) continue;
    ::CloseHandle(folder.Release());
    RemoveContents(path + L"\\", 0);
    ::RemoveDirectoryW(path.c_str());
  } while (::FindNextFileW(listing, &found));
  ::FindClose(listing);
}


void SetUpSignals() { ::SetConsoleCtrlHandler(RemoveTempAndEnd, TRUE); }

std::vector<std::string> CommandLineArguments(int, char**) {
  // The C run-time splits the command line as it does for `argv`, in UTF-16 this time, and
  // without shell32 (CommandLineToArgvW), whose loading would double the program's start.
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  int newMode = 0;
  std::vector<std::string> arguments;
  if (__wgetmainargs(&count, &wide, &environment, 0, &newMode) < 0 || wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  return arguments;
}

void SetUpStandardStreams() {
  const UINT page = ::GetConsoleOutputCP();
  if (page != 0 && page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
    gConsoleOutputPage = page;
    std::atexit(RestoreConsoleOutputPage);
  }
  // Bytes as written: a picture sent to standard output, and "\n" ending lines as on Linux.
  for (FILE* stream : {stdin, stdout, stderr}) (void)::_setmode(::_fileno(stream), _O_BINARY);
}

}  // namespace vk
