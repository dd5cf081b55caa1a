/*
 * Reads and writes whole files through the file layer, catching its FileFailure and throwing
 * instead the exception that its stage, then its code, selects.
 */
#include "base/whole_file.h"

#include "base/errors.h"

namespace vk {

void RaiseReadFailure(const FileFailure& failure, const std::string& path) {
  if (failure.stage == FileFailure::Stage::Open) throw EFOpenError(path, failure.code);
  if (failure.code == kErrFileTooLarge) throw EInOutError(failure.code);
  throw EReadError();
}

TBytes LoadWholeFile(const std::string& path) {
  try {
    TInputFile file(path);
    return file.ReadAll();
  } catch (const FileFailure& failure) {
    // Never returns, so no value is needed after the catch.
    RaiseReadFailure(failure, path);
  }
}

void SaveWholeFile(const std::string& path, const std::function<void(TByteSink&)>& produce) {
  try {
    // Only FileFailure is translated; any other exception leaving this call, say from `produce`,
    // passes through unchanged.
    WriteFileAtomically(path, produce);
  } catch (const FileFailure& failure) {
    if (failure.stage == FileFailure::Stage::Open) throw EFCreateError(path, failure.code);
    // Past the file size limit it fails as a firmware does.
    if (failure.code == kErrFileTooLarge) throw EInOutError(failure.code);
    throw EWriteError();
  }
}

void SaveWholeFile(const std::string& path, std::string_view bytes) {
  // The lambda holds the view, not a copy of the bytes.
  SaveWholeFile(path, [bytes](TByteSink& sink) { sink.Write(bytes); });
}

}  // namespace vk
