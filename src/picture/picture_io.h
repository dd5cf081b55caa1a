// What the picture files of either kind share: reading a file through its kind's reader, its
// failures told as the user is told them (base/whole_file).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/sys_file.h"
#include "base/whole_file.h"

namespace vk {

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

}  // namespace vk
