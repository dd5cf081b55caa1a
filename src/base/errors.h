// The errors the program reports to the user. Message() is the whole French message, UTF-8,
// without the full stop that the error box and the command line add.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vk {

// Base of every error raised by the core.
class EVornakelpidError : public std::exception {
 public:
  explicit EVornakelpidError(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A failure to open, read, write or close a firmware file; Code() is the Windows error code.
class EInOutError : public EVornakelpidError {
 public:
  explicit EInOutError(int code);
  int Code() const { return code_; }

 private:
  int code_;
};

// A character that is not a hexadecimal digit, or a record that cannot hold the strip.
class EConvertError : public EVornakelpidError {
 public:
  using EVornakelpidError::EVornakelpidError;
  // "'c' n'est pas une valeur entière correcte", `text` shown as the window shows file bytes.
  static EConvertError NotAnInteger(std::string_view text);
};

// A file opened as a firmware that holds no Intel HEX record at all.
class ENotAFirmware : public EConvertError {
 public:
  using EConvertError::EConvertError;
};

// A picture file that cannot be opened for reading.
class EFOpenError : public EVornakelpidError {
 public:
  EFOpenError(std::string_view path, int code);
};

// A picture file that cannot be created.
class EFCreateError : public EVornakelpidError {
 public:
  EFCreateError(std::string_view path, int code);
};

// A file that is not a picture this program reads: "Image bitmap incorrecte".
class EInvalidGraphic : public EVornakelpidError {
 public:
  EInvalidGraphic();
};

// A picture file shorter than its headers or colour table: "Erreur de lecture du flux".
class EReadError : public EVornakelpidError {
 public:
  EReadError();
};

// Writing a picture file failed midway: "Erreur d'écriture dans le flux".
class EWriteError : public EVornakelpidError {
 public:
  EWriteError();
};

// The system refused a resource: "Erreur système.  Code : %d.\n<system text>".
class EOSError : public EVornakelpidError {
 public:
  explicit EOSError(int code);
  int Code() const { return code_; }

 private:
  int code_;
};

}  // namespace vk
