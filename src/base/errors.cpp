/*
 * Gives each error class its finished French message at construction, by passing the text from
 * error_texts to the EVornakelpidError base. The two classes that keep a code store it beside the
 * message for callers to test, while the open and create errors keep only the text.
 */
#include "base/errors.h"

#include "base/error_texts.h"

namespace vk {

EInOutError::EInOutError(int code) : EVornakelpidError(InOutErrorText(code)), code_(code) {}

EConvertError EConvertError::NotAnInteger(std::string_view text) {
  return EConvertError(NotAnIntegerText(text));
}

EFOpenError::EFOpenError(std::string_view path, int code)
    : EVornakelpidError(OpenFileErrorText(path, code)) {}

EFCreateError::EFCreateError(std::string_view path, int code)
    : EVornakelpidError(CreateFileErrorText(path, code)) {}

EInvalidGraphic::EInvalidGraphic() : EVornakelpidError(std::string(kInvalidGraphicText)) {}

EReadError::EReadError() : EVornakelpidError(std::string(kReadErrorText)) {}

EWriteError::EWriteError() : EVornakelpidError(std::string(kWriteErrorText)) {}

EOSError::EOSError(int code) : EVornakelpidError(OsErrorText(code)), code_(code) {}

}  // namespace vk
