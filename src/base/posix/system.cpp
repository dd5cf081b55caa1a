// The file layer on Linux and other POSIX systems: errno mapped onto Windows codes, saves
// through a temporary file renamed over the target, and the ending signals.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "base/sys_file.h"
#include "base/system.h"

namespace vk {
namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kTempAttempts = 100;
constexpr std::string_view kPrivateFolderMark = "vornakelpid-";
constexpr std::size_t kPrivateFolderSuffix = 6;  // mkdtemp's XXXXXX
// Folders inside a private folder removed below this depth stay: an editor makes none so deep.
constexpr int kMaxRemovedDepth = 16;

// The signals after which a temporary file is removed.
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

// The temporary file of the write under way, for the signal handler, which may run on any thread
// and call only async-signal-safe functions: a fixed buffer, and a flag set once the buffer
// holds a whole name and cleared before it changes.
char gTempPath[PATH_MAX + 1];
std::atomic<bool> gTempPending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The private folder, likewise.
char gFolderPath[PATH_MAX + 1];
std::atomic<bool> gFolderPending{false};

// Removes the files of a folder, then the folder, with system calls alone: no allocation.
void RemoveFolderFromSignal(const char* path) {
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    alignas(8) char entries[4096];
    for (;;) {
      const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
        const char* name = entry->d_name;
        const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
        if (!dots) ::unlinkat(folder, name, 0);
        at += entry->d_reclen;
      }
    }
    ::close(folder);
  }
  ::rmdir(path);
}

extern "C" void RemoveTempAndEnd(int signal) {
  if (gTempPending.load()) ::unlink(gTempPath);
  if (gFolderPending.load()) RemoveFolderFromSignal(gFolderPath);
  // The handler was reset to the default on entry: raised again, the signal ends the process.
  ::raise(signal);
}

// Owns one file descriptor.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void Fail(FileFailure::Stage stage, int err, const std::string& path) {
  throw FileFailure{stage, WinCodeFromErrno(err, path)};
}

void RegisterTemp(const std::string& path) {
  gTempPending.store(false);
  if (path.size() >= sizeof gTempPath) return;  // too long to remember: no removal on signal
  std::memcpy(gTempPath, path.c_str(), path.size() + 1);
  gTempPending.store(true);
}

// Follows symbolic links to the file that a write must replace; the last link may dangle.
std::string ResolveLinks(std::string path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return path;
    std::string target(buffer.data(), static_cast<std::size_t>(n));
    path = (!target.empty() && target[0] == '/') ? target : DirectoryOf(path) + "/" + target;
  }
  Fail(FileFailure::Stage::Open, ELOOP, path);
}

// Flushes a folder to disk, so that a name just renamed into it survives a power cut. Where that
// cannot be done the save still stands: the file is in place and its data on disk.
void FlushFolder(const std::string& target) {
  UniqueFd folder(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) (void)::fsync(folder.Get());
}

// The system's temporary folder: $TMPDIR, else /tmp, without a slash at the end.
std::string TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && *tmp != 0 ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The start of the names of the private folders called `name`.
std::string PrivateFolderStem(const std::string& name) {
  return std::string(kPrivateFolderMark) + name + "-";
}

// Whether `entry` is named as mkdtemp names a private folder of `stem`: six letters or digits
// after it.
bool IsPrivateFolderName(std::string_view entry, const std::string& stem) {
  if (entry.size() != stem.size() + kPrivateFolderSuffix || !entry.starts_with(stem)) return false;
  return std::all_of(
      entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `entry` of the folder `parent` (AT_FDCWD: a path) still names the file open as `file`;
// a link is not followed.
bool StillNamed(int parent, const char* entry, int file) {
  struct stat named {};
  struct stat held {};
  return ::fstatat(parent, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(file, &held) == 0 &&
         SameFile(named, held);
}

// The names in an open folder, but "." and "..".
std::vector<std::string> EntriesOf(int folder) {
  std::vector<std::string> names;
  const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);  // closedir closes it
  if (own < 0) return names;
  DIR* listing = ::fdopendir(own);
  if (listing == nullptr) {
    ::close(own);
    return names;
  }
  ::rewinddir(listing);
  while (const struct dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(listing);
  return names;
}

// Removes what an open folder holds, the folders in it with what they hold: a link goes as a
// link, never what it names.
void RemoveContents(int folder, int depth) {
  for (const std::string& name : EntriesOf(folder)) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      ::unlinkat(folder, name.c_str(), 0);
      continue;
    }
    if (depth >= kMaxRemovedDepth) continue;
    const UniqueFd inner(
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inner.Get() < 0 || !StillNamed(folder, name.c_str(), inner.Get())) continue;
    RemoveContents(inner.Get(), depth + 1);
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
  }
}

// Removes the private folder `entry` of the temporary folder `parent` if it is the user's own
// real folder and no process holds its lock.
void RemoveIfAbandoned(int parent, const std::string& entry) {
  struct stat st {};
  if (::fstatat(parent, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::getuid()) {
    return;
  }
  const UniqueFd folder(
      ::openat(parent, entry.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat held {};
  if (folder.Get() < 0 || ::fstat(folder.Get(), &held) != 0 || !SameFile(held, st) ||
      held.st_uid != ::getuid()) {
    return;
  }
  if (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0) return;  // a running program's
  // Another start may have removed it between the look and the lock.
  if (!StillNamed(parent, entry.c_str(), folder.Get())) return;
  RemoveContents(folder.Get(), 0);
  ::unlinkat(parent, entry.c_str(), AT_REMOVEDIR);
  // The lock goes with the descriptor, once the folder is gone.
}

// Removes the temporary files that saves to `target` left beside it when they were killed
// (SIGKILL, a crash, a power cut): regular files of the user's, named as a save names them,
// whose lock no running save holds. A link is never followed nor removed; what cannot be
// removed stays.
void RemoveAbandonedTemporaries(const std::string& target) {
  const std::size_t folderLength = target.find_last_of('/') + 1;  // npos + 1 is 0
  const UniqueFd folder(::open(folderLength == 0 ? "." : target.substr(0, folderLength).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return;
  for (const std::string& entry : EntriesOf(folder.Get())) {
    if (!sys::IsTemporaryNameFor(entry, target, folderLength)) continue;
    struct stat st {};
    if (::fstatat(folder.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
      continue;
    }
    const UniqueFd file(::openat(folder.Get(), entry.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {};
    if (file.Get() < 0 || ::fstat(file.Get(), &held) != 0 || !SameFile(held, st)) continue;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save under way
    // Another save may have removed it between the look and the lock.
    if (StillNamed(folder.Get(), entry.c_str(), file.Get())) {
      ::unlinkat(folder.Get(), entry.c_str(), 0);
    }
  }
}

mode_t CurrentUmask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

int WinCodeFromErrno(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return IsDirectory(DirectoryOf(path)) ? kErrFileNotFound : kErrPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrAccessDenied;
    case ETXTBSY:
    case EBUSY:
      return kErrSharingViolation;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    case EFBIG:
      return kErrFileTooLarge;
    case EPIPE:
      return kErrBrokenPipe;
    default:
      return kErrUnknown;
  }
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

sys::TReadFile sys::OpenForReading(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(FileFailure::Stage::Open, errno, path);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail(FileFailure::Stage::Open, errno, path);
  if (S_ISDIR(st.st_mode)) throw FileFailure{FileFailure::Stage::Open, kErrAccessDenied};
  const bool regular = S_ISREG(st.st_mode);
  return {fd.Release(), regular, regular ? static_cast<std::uint64_t>(st.st_size) : 0};
}

void sys::CloseFile(FileHandle file) { ::close(file); }

std::uint32_t sys::RandomSeed() { return std::random_device{}(); }

std::size_t sys::ReadAt(FileHandle file, std::uint64_t at, char* out, std::size_t count,
                        const std::string& path) {
  for (;;) {
    const ssize_t n = ::pread(file, out, count, static_cast<off_t>(at));
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) Fail(FileFailure::Stage::Read, errno, path);
  }
}

std::size_t sys::ReadOn(FileHandle file, char* out, std::size_t count, const std::string& path) {
  for (;;) {
    const ssize_t n = ::read(file, out, count);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) Fail(FileFailure::Stage::Read, errno, path);
  }
}

bool sys::IsStream(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool sys::SameRegularFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return S_ISREG(first.st_mode) && S_ISREG(second.st_mode) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void sys::SeekTo(FileHandle file, std::uint64_t at, const std::string& path) {
  if (::lseek(file, static_cast<off_t>(at), SEEK_SET) < 0) {
    Fail(FileFailure::Stage::Read, errno, path);
  }
}

void sys::WriteAll(FileHandle file, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    const ssize_t n = ::write(file, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(FileFailure::Stage::Write, errno, path);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

struct sys::TSave::State {
  std::string target;  // links followed
  std::string temp;    // empty once renamed, or when writing in place
  int fd = -1;
  bool exists = false;
  struct stat st {};
};

sys::TSave::TSave(const std::string& path) : state_(std::make_unique<State>()) {
  State& s = *state_;
  if (IsStream(path)) {
    // A device or a pipe (/dev/stdout in a pipeline) cannot be replaced: write into it.
    s.target = path;
    s.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (s.fd < 0) Fail(FileFailure::Stage::Open, errno, path);
    return;
  }
  s.target = ResolveLinks(path);

  // An existing target must be a file we may write; a file without any write bit counts as
  // read-only for root too.
  s.exists = ::stat(s.target.c_str(), &s.st) == 0;
  if (s.exists) {
    if (S_ISDIR(s.st.st_mode) || (s.st.st_mode & 0222) == 0) {
      throw FileFailure{FileFailure::Stage::Open, kErrAccessDenied};
    }
    if (::access(s.target.c_str(), W_OK) != 0) Fail(FileFailure::Stage::Open, errno, s.target);
  }

  // What saves to this target left when they were killed goes first.
  RemoveAbandonedTemporaries(s.target);
  // The name is made known to the signal handler before the file exists: a signal between the
  // two finds no file to remove, and none is left.
  for (int attempt = 0; s.fd < 0; ++attempt) {
    s.temp = TemporaryNameFor(s.target, s.target.find_last_of('/') + 1);  // npos + 1 is 0
    RegisterTemp(s.temp);
    s.fd = ::open(s.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (s.fd < 0 && (errno != EEXIST || attempt == kTempAttempts)) {
      const int err = errno;
      gTempPending.store(false);
      s.temp.clear();
      Fail(FileFailure::Stage::Open, err, s.target);
    }
  }
  // Locked while the save holds it, until it has its name: a save that finds it unlocked knows
  // that the one who made it was killed. The system lets the lock go with the process.
  (void)::flock(s.fd, LOCK_EX | LOCK_NB);
}

sys::TSave::~TSave() {
  if (state_->fd >= 0) ::close(state_->fd);
  if (state_->temp.empty()) return;
  ::unlink(state_->temp.c_str());
  gTempPending.store(false);
}

sys::FileHandle sys::TSave::Handle() const { return state_->fd; }

void sys::TSave::Commit() {
  State& s = *state_;
  if (s.temp.empty()) {  // written in place
    const int rc = ::close(std::exchange(s.fd, -1));
    if (rc != 0) Fail(FileFailure::Stage::Write, errno, s.target);
    return;
  }
  mode_t mode = 0666 & ~CurrentUmask();
  if (s.exists) {
    mode = s.st.st_mode & 07777;
    if (s.st.st_uid != ::geteuid() || s.st.st_gid != ::getegid()) {
      // Only root may give the file back to its owner; anyone else makes it their own, and the
      // save goes on.
      [[maybe_unused]] const int given = ::fchown(s.fd, s.st.st_uid, s.st.st_gid);
    }
  }
  if (::fchmod(s.fd, mode) != 0) Fail(FileFailure::Stage::Write, errno, s.target);
  if (::fsync(s.fd) != 0) Fail(FileFailure::Stage::Write, errno, s.target);
  // Renamed while still open and locked, so that no other save takes it for abandoned. A signal
  // during the rename removes nothing: the name is gone, or the file still is the temporary one.
  if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
    Fail(FileFailure::Stage::Write, errno, s.target);
  }
  s.temp.clear();
  gTempPending.store(false);
  const int rc = ::close(std::exchange(s.fd, -1));
  if (rc != 0) Fail(FileFailure::Stage::Write, errno, s.target);
  FlushFolder(s.target);
}

TPrivateFolder::TPrivateFolder(const std::string& name) : lock_(-1) {
  const std::string pattern = TemporaryFolder() + "/" + PrivateFolderStem(name) + "XXXXXX";
  std::string path;
  int held = -1;
  for (int attempt = 0; held < 0; ++attempt) {
    path = pattern;
    // mkdtemp makes it with mode 0700.
    if (::mkdtemp(path.data()) == nullptr) Fail(FileFailure::Stage::Write, errno, path);
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) Fail(FileFailure::Stage::Write, errno, path);
    int locked = 0;
    while ((locked = ::flock(folder.Get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Unlocked for an instant after mkdtemp, the folder looked abandoned to another program's
    // start, which may have removed it: then another is made. Where the file system has no
    // locks, the folder stays unlocked, and no start can take its lock either.
    if (locked != 0 || StillNamed(AT_FDCWD, path.c_str(), folder.Get())) {
      held = folder.Release();
    } else if (attempt == kTempAttempts) {
      Fail(FileFailure::Stage::Write, ENOENT, path);
    }
  }
  lock_ = held;
  path_ = std::move(path);
  if (path_.size() <= PATH_MAX) {
    gFolderPending.store(false);
    std::memcpy(gFolderPath, path_.c_str(), path_.size() + 1);
    gFolderPending.store(true);
  }
}

TPrivateFolder::~TPrivateFolder() {
  if (gFolderPending.load() && path_ == gFolderPath) gFolderPending.store(false);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  // Unlocked only once gone: a start never finds it unlocked with a file in it.
  if (lock_ >= 0) ::close(lock_);
}

void RemoveAbandonedPrivateFolders(const std::string& name) {
  const UniqueFd parent(::open(TemporaryFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.Get() < 0) return;
  const std::string stem = PrivateFolderStem(name);
  for (const std::string& entry : EntriesOf(parent.Get())) {
    if (IsPrivateFolderName(entry, stem)) RemoveIfAbandoned(parent.Get(), entry);
  }
}

void SetUpSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = RemoveTempAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int s : kEndingSignals) {
    // A signal the caller's parent set to be ignored stays ignored (nohup).
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void SetUpStandardStreams() {}

}  // namespace vk
