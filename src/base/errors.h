// The errors the program reports to the user. what() is the French message, without the full
// stop that the error box and the command line add.
#pragma once

#include <stdexcept>
#include <string>

namespace vk {

// Base of every error raised by the core.
class EVornakelpidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure to open, read, write or close a firmware file; Code() is the Windows error code.
class EInOutError : public EVornakelpidError {
 public:
  explicit EInOutError(int code);
  int Code() const { return code_; }
  // The message shown for a failure code: "Fichier introuvable", ..., "Erreur E/S %d".
  static std::string MessageFor(int code);

 private:
  int code_;
};

// A character that is not a hexadecimal digit, or a record that cannot hold the strip.
class EConvertError : public EVornakelpidError {
 public:
  using EVornakelpidError::EVornakelpidError;
  // "'c' n'est pas une valeur entière correcte".
  static EConvertError NotAnInteger(const std::string& text);
};

// A picture file that cannot be opened for reading.
class EFOpenError : public EVornakelpidError {
 public:
  EFOpenError(const std::string& path, int code);
};

// A picture file that cannot be created.
class EFCreateError : public EVornakelpidError {
 public:
  EFCreateError(const std::string& path, int code);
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
