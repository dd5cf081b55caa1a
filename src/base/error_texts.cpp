/*
 * Builds the French messages shown to the user from error codes, raw bytes and the exception being
 * handled. SystemErrorText is the common source of system wording, which the open, create and OS
 * error texts append to their own prefix. Foreign bytes take one of two routes: VisibleText reads
 * each byte as Windows-1252, while QuotedText first looks for valid UTF-8 and falls back to the
 * same byte rule. The only shared state is a constant table, so calls can come in any order.
 */
#include "base/error_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <new>

#include "base/errors.h"
#include "base/french.h"
#include "base/sys_file.h"

namespace vk {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F in Windows-1252; 0 where it defines none.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Handles code points up to U+FFFF only, which is enough because the callers pass a single byte or
// an entry of kCp1252High. For 0x20AC the last branch gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendEscaped(std::string& out, unsigned char byte) {
  // Four characters such as \x0A and the terminating NUL fill the five bytes exactly.
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

void AppendVisible(std::string& out, unsigned char byte) {
  char32_t c = byte;
  if (byte >= 0x80 && byte < 0xA0) c = kCp1252High[byte - 0x80];
  // A zero from the table means the byte has no character, so it joins the control codes here. The
  // original byte is escaped, not `c`: 0x81 maps to 0 but prints as \x81. Bytes from 0xA0 up equal
  // their code points, so 0xE9 becomes C3 A9.
  if (c < 0x20 || c == 0x7F || c == 0) {
    AppendEscaped(out, byte);
  } else {
    AppendUtf8(out, c);
  }
}

// The length of the valid UTF-8 sequence at the start of `s` (2 to 4), or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
  // `s` must not be empty, since the lead byte is read before the size is checked.
  const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only start overlong forms,
  // so they all get 0.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  // The size test must come before the loop, which reads up to `length` bytes.
  if (lead > 0xF4 || length == 0 || s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) ||
      (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) >= 0x90)) {
    // ED A0 80, for instance, would decode to the surrogate U+D800.
    return 0;
  }
  return length;
}

}  // namespace

std::string InOutErrorText(int code) {
  switch (code) {
    case 2:
      return "Fichier introuvable";
    case 3:
      return "Nom de fichier incorrect";
    case 4:
      return "Trop de fichiers ouverts";
    case 5:
      return "Accès au fichier refusé";
    case 100:
      return "Lecture au-delà de la fin de fichier";
    case 101:
      return "Disque plein";
    case 106:
      return "Saisie numérique incorrecte";
    // Distinct from 101 above: this code takes the system's wording, not "Disque plein".
    case kErrDiskFull:
      return SystemErrorText(kErrDiskFull);
    case kErrBrokenPipe:
    case kErrPipeClosing:
      return std::string(kWriteErrorText);  // as a picture written into a closed pipe
    case kErrFileTooLarge:
      return "Fichier trop volumineux";
    default:
      return "Erreur E/S " + std::to_string(code);
  }
}

std::string SystemErrorText(int code) {
  switch (code) {
    case kErrFileNotFound:
      return "Le fichier spécifié est introuvable";
    case kErrPathNotFound:
      return "Le chemin d'accès spécifié est introuvable";
    case kErrTooManyOpenFiles:
      return "Le système ne peut pas ouvrir le fichier";
    case kErrAccessDenied:
      return "Accès refusé";
    case kErrNotEnoughMemory:
      return "Espace insuffisant pour traiter cette commande";
    case kErrSharingViolation:
      return "Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un "
             "autre processus";
    case kErrDiskFull:
      return "Espace insuffisant sur le disque";
    case kErrInvalidName:
      return "La syntaxe du nom de fichier, de répertoire ou de volume est incorrecte";
    case kErrNameTooLong:
      return "Le nom de fichier ou l'extension est trop long";
    default:
      return "Erreur système " + std::to_string(code);
  }
}

std::string OsErrorText(int code) {
  // A code that SystemErrorText does not list appears twice, once on each line.
  return "Erreur système.  Code : " + std::to_string(code) + ".\n" + SystemErrorText(code);
}

std::string OpenFileErrorText(std::string_view path, int code) {
  // The path is made absolute from its real bytes first and escaped afterwards, so a line break in
  // a name shows as \x0A and cannot split the message.
  return "Impossible d'ouvrir le fichier \"" + VisiblePath(AbsolutePath(std::string(path))) +
         "\". " + SystemErrorText(code);
}

std::string CreateFileErrorText(std::string_view path, int code) {
  return "Impossible de créer le fichier \"" + VisiblePath(AbsolutePath(std::string(path))) +
         "\". " + SystemErrorText(code);
}

std::string NotAnIntegerText(std::string_view text) {
  // VisibleText neither shortens the text nor recognises UTF-8 in it: the bytes C3 A9 show as
  // "Ã©".
  return "'" + VisibleText(text) + "' n'est pas une valeur entière correcte";
}

std::string ShortRecordText(int line) {
  return "Ligne " + std::to_string(line) + " : enregistrement trop court";
}

std::string UncoveredStripAddressText(std::uint64_t address) {
  return "Aucun enregistrement de données ne contient l'adresse " + AddressText(address) +
         " de la bande.";
}

std::string VisibleText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendVisible(out, static_cast<unsigned char>(c));
  return out;
}

std::string QuotedText(std::string_view bytes, std::size_t most) {
  std::string out;
  // A lower bound only, as escapes and converted bytes take more room than their source. With
  // `most` at npos it is the input's size.
  out.reserve(std::min(bytes.size(), most));
  // `shown` counts source characters, not output bytes: a C1 control counts once though it prints
  // as eight characters. The limit is tested only while bytes remain, so a text of exactly `most`
  // characters gets no "…".
  for (std::size_t shown = 0; !bytes.empty(); ++shown) {
    if (shown == most) {
      out += "…";
      break;
    }
    const auto lead = static_cast<unsigned char>(bytes.front());
    // ASCII is given 0 on purpose, to reach AppendVisible below, which escapes the C0 controls and
    // DEL.
    const std::size_t length = lead < 0x80 ? 0 : Utf8SequenceLength(bytes);
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(bytes[1]) < 0xA0;
    if (length > 0 && !control) {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    } else if (control) {
      AppendEscaped(out, lead);
      AppendEscaped(out, static_cast<unsigned char>(bytes[1]));
      bytes.remove_prefix(2);
    } else {
      // Only one byte is consumed, so decoding is tried again at the next one and a stray byte
      // does not hide a valid sequence after it.
      AppendVisible(out, lead);
      bytes.remove_prefix(1);
    }
  }
  return out;
}

std::string VisiblePath(std::string_view path) { return QuotedText(path, std::string_view::npos); }

std::string CurrentErrorText() {
  try {
    // Rethrows the current exception so that the handlers can sort it by type. With none being
    // handled, this ends the program through std::terminate.
    throw;
  } catch (const EVornakelpidError& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return OsErrorText(kErrNotEnoughMemory);
  } catch (const std::exception& e) {
    return VisiblePath(e.what());
  } catch (...) {
    return std::string(kUnexpectedErrorText);
  }
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The casts matter where char is signed: the last byte of "refusé", A9, would be negative and
  // get no full stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    text += '.';
  }
  return text;
}

}  // namespace vk
