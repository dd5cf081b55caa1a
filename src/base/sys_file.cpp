#include "base/sys_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace vk {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::size_t kMinBlockSize = 4096;
constexpr int kMaxLinkDepth = 40;
constexpr std::size_t kMaxTempStem = 200;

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

// A temporary file that is removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(std::string path) : path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::string path_;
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
  throw FileFailure{FileFailure::Stage::Open, WinCodeFromErrno(ELOOP, path)};
}

void WriteAll(int fd, std::string_view data, const std::string& path) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(FileFailure::Stage::Write, errno, path);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteInPlace(const std::string& path, std::string_view data) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.Get() < 0) Fail(FileFailure::Stage::Open, errno, path);
  WriteAll(fd.Get(), data, path);
  if (fd.Close() != 0) Fail(FileFailure::Stage::Write, errno, path);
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
    default:
      return kErrUnknown;
  }
}

std::string SystemErrorText(int code) {
  switch (code) {
    case kErrFileNotFound: return "Le fichier spécifié est introuvable";
    case kErrPathNotFound: return "Le chemin d'accès spécifié est introuvable";
    case kErrTooManyOpenFiles: return "Le système ne peut pas ouvrir le fichier";
    case kErrAccessDenied: return "Accès refusé";
    case kErrNotEnoughMemory: return "Espace insuffisant pour traiter cette commande";
    case kErrSharingViolation:
      return "Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un "
             "autre processus";
    case kErrDiskFull: return "Espace insuffisant sur le disque";
    default: return std::string("Erreur système ") + std::to_string(code);
  }
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void ReadFileBlocks(const std::string& path,
                    const std::function<bool(std::string_view block)>& consume) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) Fail(FileFailure::Stage::Open, errno, path);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) Fail(FileFailure::Stage::Open, errno, path);
  if (S_ISDIR(st.st_mode)) throw FileFailure{FileFailure::Stage::Open, kErrAccessDenied};

  // A small file is read in one call with one byte to spare to see its end; the buffer is
  // not cleared first, read() fills it.
  const std::size_t size =
      S_ISREG(st.st_mode) ? std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size) + 1,
                                                    kMinBlockSize, kBlockSize)
                          : kBlockSize;
  auto block = std::make_unique_for_overwrite<char[]>(size);
  for (;;) {
    ssize_t n = ::read(fd.Get(), block.get(), size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(FileFailure::Stage::Read, errno, path);
    }
    if (n == 0) return;
    if (!consume(std::string_view(block.get(), static_cast<std::size_t>(n)))) return;
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::string content;
  ReadFileBlocks(path, [&content](std::string_view block) {
    content.append(block);
    return true;
  });
  return content;
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
  if (path.empty()) throw FileFailure{FileFailure::Stage::Open, kErrPathNotFound};
  struct stat given {};
  if (::stat(path.c_str(), &given) == 0 && !S_ISREG(given.st_mode) && !S_ISDIR(given.st_mode)) {
    // A device or a pipe (/dev/stdout in a pipeline) cannot be replaced: write into it.
    WriteInPlace(path, data);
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

  // The temporary name keeps the target's name short enough for any file system.
  std::string name = target.substr(target.find_last_of('/') + 1).substr(0, kMaxTempStem);
  std::string pattern = DirectoryOf(target) + "/." + name + ".XXXXXX";
  if (target.find('/') == std::string::npos) pattern = "." + name + ".XXXXXX";
  UniqueFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.Get() < 0) Fail(FileFailure::Stage::Open, errno, target);
  TempFile temp(pattern);

  WriteAll(fd.Get(), data, target);
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    // Only root may give the file back to its owner; anyone else makes it their own.
    (void)::fchown(fd.Get(), st.st_uid, st.st_gid);
  }
  if (::fchmod(fd.Get(), mode) != 0) Fail(FileFailure::Stage::Write, errno, target);
  if (::fsync(fd.Get()) != 0) Fail(FileFailure::Stage::Write, errno, target);
  if (fd.Close() != 0) Fail(FileFailure::Stage::Write, errno, target);
  if (::rename(temp.Path().c_str(), target.c_str()) != 0) {
    Fail(FileFailure::Stage::Write, errno, target);
  }
  temp.Release();
}

}  // namespace vk
