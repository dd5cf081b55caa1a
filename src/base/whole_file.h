// The program's own files read and written whole: a picture, a font, a character table. Their
// failures are told as the picture files' are: "Impossible d'ouvrir le fichier …", "Erreur de
// lecture du flux", "Impossible de créer le fichier …", "Erreur d'écriture dans le flux". The
// firmware has its line store's own (firmware/firm_store).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/sys_file.h"

namespace vk {

// Raises the error for a failure of reading the file `path`: EFOpenError when it could not be
// opened, EInOutError(223) past kMaxReadBytes, EReadError otherwise.
[[noreturn]] void RaiseReadFailure(const FileFailure& failure, const std::string& path);

// The whole file `path`: RaiseReadFailure's errors.
TBytes LoadWholeFile(const std::string& path);

// Writes what `produce` gives atomically to the file `path`. Raises EFCreateError when the file
// cannot be made, EInOutError(223) past the file size limit as a firmware does, and EWriteError
// otherwise; on failure an existing file is left as it was.
void SaveWholeFile(const std::string& path, const std::function<void(TByteSink&)>& produce);
void SaveWholeFile(const std::string& path, std::string_view bytes);

}  // namespace vk
