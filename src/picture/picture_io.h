// What the picture files of either kind share: their file failures told as the user is told
// them, reading a file through its kind's reader, and the atomic save.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/sys_file.h"

namespace vk {

// Raises the picture error for a failure of reading the picture file `path`: EFOpenError when it
// could not be opened, EInOutError(223) past kMaxReadBytes, EReadError otherwise.
[[noreturn]] void RaiseReadFailure(const FileFailure& failure, const std::string& path);

// The whole file `path`, read as a picture file is: RaiseReadFailure's errors.
TBytes LoadWholeFile(const std::string& path);

// A picture file open for reading through `Reader` (TBmpReader, TPngReader), its headers read
// when it is made: the reader's errors, and EFOpenError when the file cannot be opened. Read()
// raises EReadError when the file cannot be read, and EInOutError(223) for a device or a pipe
// that goes on past kMaxReadBytes.
template <class Reader>
class TPictureFileOf {
 public:
  explicit TPictureFileOf(const std::string& path) : path_(path) {
    try {
      file_ = std::make_unique<TInputFile>(path);
      reader_ = std::make_unique<Reader>(*file_);
    } catch (const FileFailure& failure) {
      RaiseReadFailure(failure, path);
    }
  }

  int Width() const { return reader_->Width(); }
  int Height() const { return reader_->Height(); }
  auto Read() {
    try {
      return reader_->Read();
    } catch (const FileFailure& failure) {
      RaiseReadFailure(failure, path_);
    }
  }

 private:
  std::string path_;
  std::unique_ptr<TInputFile> file_;
  std::unique_ptr<Reader> reader_;
};

// Writes what `produce` gives atomically to the picture file `path`. Raises EFCreateError when
// the file cannot be made, EInOutError(223) past the file size limit as a firmware does, and
// EWriteError otherwise; on failure an existing file is left as it was.
void SavePictureAtomically(const std::string& path, const std::function<void(TByteSink&)>& produce);

}  // namespace vk
