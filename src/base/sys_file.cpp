#include "base/sys_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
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
#include <vector>

#include "base/pages.h"

namespace vk {
namespace {

constexpr std::size_t kStreamBlock = 1 << 16;
constexpr std::size_t kWriteBuffer = 1 << 16;
constexpr int kMaxLinkDepth = 40;
constexpr std::size_t kMaxTempStem = 200;  // keeps the temporary name within NAME_MAX
constexpr std::string_view kTempMark = ".vornakelpid-";
constexpr int kTempRandomLength = 6;
constexpr int kTempAttempts = 100;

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

// Six characters for a temporary name.
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string suffix;
  for (int i = 0; i < kTempRandomLength; ++i) suffix += kChars[pick(generator)];
  return suffix;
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
  // Closes now and reports the result of close(2).
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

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

[[noreturn]] void TooLarge() { throw FileFailure{FileFailure::Stage::Read, kErrFileTooLarge}; }

// A temporary file beside the target, removed unless it was renamed into place, also when one of
// the ending signals arrives meanwhile.
class TTempFile {
 public:
  explicit TTempFile(const std::string& target) : target_(target) {
    const std::string stem = target.substr(target.find_last_of('/') + 1).substr(0, kMaxTempStem);
    const std::string folder =
        target.find('/') == std::string::npos ? "" : DirectoryOf(target) + "/";
    // The name is made known to the signal handler before the file exists: a signal between
    // the two finds no file to remove, and none is left.
    for (int attempt = 0; fd_ < 0; ++attempt) {
      path_ = folder + "." + stem + std::string(kTempMark) + RandomSuffix();
      Register(path_);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ < 0 && (errno != EEXIST || attempt == kTempAttempts)) {
        const int err = errno;
        gTempPending.store(false);
        path_.clear();
        Fail(FileFailure::Stage::Open, err, target);
      }
    }
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (path_.empty()) return;
    ::unlink(path_.c_str());
    gTempPending.store(false);
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  int Fd() const { return fd_; }

  // Flushes the data to disk and closes the file.
  void Finish() {
    if (::fsync(fd_) != 0) Fail(FileFailure::Stage::Write, errno, target_);
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) Fail(FileFailure::Stage::Write, errno, target_);
  }

  // A signal during the rename removes nothing: the name is gone, or the file still is the
  // temporary one.
  void RenameOverTarget() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
      Fail(FileFailure::Stage::Write, errno, target_);
    }
    path_.clear();
    gTempPending.store(false);
  }

 private:
  static void Register(const std::string& path) {
    gTempPending.store(false);
    if (path.size() >= sizeof gTempPath) return;  // too long to remember: no removal on signal
    std::memcpy(gTempPath, path.c_str(), path.size() + 1);
    gTempPending.store(true);
  }

  std::string target_;
  std::string path_;
  int fd_ = -1;
};

// Writes into a file descriptor through a buffer.
class TFdSink final : public TByteSink {
 public:
  TFdSink(int fd, const std::string& path) : fd_(fd), path_(path) {
    buffer_.reserve(kWriteBuffer);
    PreparePages(buffer_.data(), kWriteBuffer);
  }

  void Write(std::string_view bytes) override {
    if (buffer_.size() + bytes.size() > kWriteBuffer) {
      Flush();
      if (bytes.size() >= kWriteBuffer) {
        WriteAll(bytes);
        return;
      }
    }
    buffer_.append(bytes);
  }

  void Flush() {
    WriteAll(buffer_);
    buffer_.clear();
  }

 private:
  void WriteAll(std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::write(fd_, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(FileFailure::Stage::Write, errno, path_);
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  int fd_;
  const std::string& path_;
  std::string buffer_;
};

void WriteInPlace(const std::string& path, const std::function<void(TByteSink&)>& produce) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.Get() < 0) Fail(FileFailure::Stage::Open, errno, path);
  TFdSink sink(fd.Get(), path);
  produce(sink);
  sink.Flush();
  if (fd.Close() != 0) Fail(FileFailure::Stage::Write, errno, path);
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

TBytes::TBytes(std::string_view bytes) : TBytes(ForWriting(bytes.size())) {
  if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
}

TBytes TBytes::ForWriting(std::size_t size) {
  TBytes bytes;
  bytes.data_ = LargeBuffer(size);
  bytes.size_ = size;
  return bytes;
}

std::string TMemorySource::Read(std::uint64_t at, std::size_t count) {
  if (at >= bytes_.size()) return {};
  return std::string(bytes_.substr(static_cast<std::size_t>(at), count));
}

TInputFile::TInputFile(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail(FileFailure::Stage::Open, errno, path);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    ::close(fd_);
    Fail(FileFailure::Stage::Open, err, path);
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd_);
    throw FileFailure{FileFailure::Stage::Open, kErrAccessDenied};
  }
  regular_ = S_ISREG(st.st_mode);
  size_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
}

TInputFile::~TInputFile() { ::close(fd_); }

bool TInputFile::ReadMore() {
  if (ended_) return false;
  if (streamed_.size() >= kMaxReadBytes) {
    // A stream of exactly the limit ends here; one byte more is too many.
    char probe;
    ssize_t n;
    do {
      n = ::read(fd_, &probe, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) Fail(FileFailure::Stage::Read, errno, path_);
    if (n > 0) TooLarge();
    ended_ = true;
    return false;
  }
  const std::size_t old = streamed_.size();
  const std::size_t want = std::min<std::size_t>(kStreamBlock, kMaxReadBytes - old);
  streamed_.resize(old + want);
  for (;;) {
    const ssize_t n = ::read(fd_, streamed_.data() + old, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      streamed_.resize(old);
      Fail(FileFailure::Stage::Read, err, path_);
    }
    streamed_.resize(old + static_cast<std::size_t>(n));
    ended_ = n == 0;
    return !ended_;
  }
}

std::size_t TInputFile::ReadRegular(std::uint64_t at, std::size_t count, char* out) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_, out + got, count - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(FileFailure::Stage::Read, errno, path_);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::string TInputFile::Read(std::uint64_t at, std::size_t count) {
  if (regular_) {
    if (at >= size_) return {};
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - at)), '\0');
    bytes.resize(ReadRegular(at, bytes.size(), bytes.data()));
    return bytes;
  }
  const std::uint64_t end = at > UINT64_MAX - count ? UINT64_MAX : at + count;
  while (streamed_.size() < end && ReadMore()) {
  }
  if (at >= streamed_.size()) return {};
  return streamed_.substr(static_cast<std::size_t>(at), count);
}

TBytes TInputFile::ReadAll(const std::function<bool(std::string_view block)>& enough) {
  if (regular_) {
    if (size_ > kMaxReadBytes) TooLarge();
    // One byte more than the size tells a file that grew meanwhile: it goes on as a stream.
    TBytes bytes = TBytes::ForWriting(static_cast<std::size_t>(size_) + 1);
    const std::size_t got = ReadRegular(0, bytes.Size(), bytes.Data());
    bytes.Shrink(got);
    if (got <= size_) return bytes;
    regular_ = false;
    streamed_ = bytes.View();
    if (::lseek(fd_, static_cast<off_t>(streamed_.size()), SEEK_SET) < 0) {
      Fail(FileFailure::Stage::Read, errno, path_);
    }
  }
  // A stream is read straight into room for the limit and a byte more: the pages it does not
  // reach take no memory, and nothing is copied.
  TBytes bytes = TBytes::ForWriting(static_cast<std::size_t>(kMaxReadBytes) + 1);
  std::size_t got = streamed_.size();
  if (got > 0) std::memcpy(bytes.Data(), streamed_.data(), got);
  std::string().swap(streamed_);
  for (std::size_t from = 0; !ended_;) {
    if (got > kMaxReadBytes) TooLarge();
    if (from < got) {
      if (enough && enough(bytes.View().substr(from, got - from))) break;
      from = got;
    }
    const ssize_t n = ::read(fd_, bytes.Data() + got, std::min(kStreamBlock, bytes.Size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(FileFailure::Stage::Read, errno, path_);
    got += static_cast<std::size_t>(n);
    ended_ = n == 0;
  }
  bytes.Shrink(got);
  return bytes;
}

void WriteFileAtomically(const std::string& path, const std::function<void(TByteSink&)>& produce) {
  if (path.empty()) throw FileFailure{FileFailure::Stage::Open, kErrPathNotFound};
  struct stat given {};
  if (::stat(path.c_str(), &given) == 0 && !S_ISREG(given.st_mode) && !S_ISDIR(given.st_mode)) {
    // A device or a pipe (/dev/stdout in a pipeline) cannot be replaced: write into it.
    WriteInPlace(path, produce);
    return;
  }
  const std::string target = ResolveLinks(path);

  // An existing target must be a file we may write; a file without any write bit counts as
  // read-only for root too.
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  mode_t mode = 0666 & ~CurrentUmask();
  if (exists) {
    if (S_ISDIR(st.st_mode) || (st.st_mode & 0222) == 0) {
      throw FileFailure{FileFailure::Stage::Open, kErrAccessDenied};
    }
    if (::access(target.c_str(), W_OK) != 0) Fail(FileFailure::Stage::Open, errno, target);
    mode = st.st_mode & 07777;
  }

  TTempFile temp(target);
  TFdSink sink(temp.Fd(), target);
  produce(sink);
  sink.Flush();
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    // Only root may give the file back to its owner; anyone else makes it their own, and the
    // save goes on.
    [[maybe_unused]] const int given = ::fchown(temp.Fd(), st.st_uid, st.st_gid);
  }
  if (::fchmod(temp.Fd(), mode) != 0) Fail(FileFailure::Stage::Write, errno, target);
  temp.Finish();
  temp.RenameOverTarget();
  FlushFolder(target);
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
  WriteFileAtomically(path, [data](TByteSink& sink) { sink.Write(data); });
}

TPrivateFolder::TPrivateFolder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = tmp != nullptr && *tmp != 0 ? tmp : "/tmp";
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/vornakelpid-" + name + "-XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (::mkdtemp(pattern.data()) == nullptr) Fail(FileFailure::Stage::Write, errno, pattern);
  path_ = std::move(pattern);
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

}  // namespace vk
