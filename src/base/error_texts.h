// The French texts of the core's errors, and how any message is shown to the user, the same in
// the window and on the command line. Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// The line store's message for a failure code: "Fichier introuvable", ..., "Erreur E/S %d".
std::string InOutErrorText(int code);

// The system's own text for a Windows code, without a trailing full stop.
std::string SystemErrorText(int code);

// "Erreur système.  Code : %d.\n" and the system's text.
std::string OsErrorText(int code);

// "Impossible d'ouvrir le fichier "%s". %s" and "Impossible de créer le fichier "%s". %s", with
// the path made absolute.
std::string OpenFileErrorText(std::string_view path, int code);
std::string CreateFileErrorText(std::string_view path, int code);

// "'%s' n'est pas une valeur entière correcte", the text shown as VisibleText shows it.
std::string NotAnIntegerText(std::string_view text);

// "Ligne %d : enregistrement trop court".
std::string ShortRecordText(int line);

// Where the strip is looked for by address: an address of it that no data record holds, runs
// that overlap, a run past the last address.
std::string UncoveredStripAddressText(std::uint64_t address);
inline constexpr std::string_view kOverlappingRunsText =
    "Les deux parties de la bande se chevauchent.";
inline constexpr std::string_view kRunPastTheEndText =
    "La bande dépasserait la dernière adresse, 0xFFFFFFFF.";

inline constexpr std::string_view kInvalidGraphicText = "Image bitmap incorrecte";
inline constexpr std::string_view kReadErrorText = "Erreur de lecture du flux";
inline constexpr std::string_view kWriteErrorText = "Erreur d'écriture dans le flux";
inline constexpr std::string_view kUnexpectedErrorText = "Erreur inattendue";

// Bytes from a file or a command line as the window shows them, in UTF-8: printable ASCII as it
// is, bytes 128 to 255 as their Windows-1252 characters, and control bytes (NUL included) and
// the five codes Windows-1252 leaves undefined as \xNN.
std::string VisibleText(std::string_view bytes);

// At most this many characters of a bad entry or line are quoted in a message, then "…".
inline constexpr std::size_t kMostQuoted = 60;

// Bytes from a file, a name or a command line as every message quotes them, in UTF-8: valid
// UTF-8 as it is, but control characters (C0, DEL, C1) as \xNN, a byte each; bytes that are not
// UTF-8 as VisibleText shows them. At most `most` characters, then "…": a hostile line of a file
// makes a short message.
std::string QuotedText(std::string_view bytes, std::size_t most = kMostQuoted);

// A path as it is shown: QuotedText's rule, the whole path.
std::string VisiblePath(std::string_view path);

// The message of the exception being handled, whatever its kind: the core's own message, the
// system's text for memory refused, another library's text as VisiblePath shows it. Both
// programs word an escaping error with it. Call it inside a catch block only.
std::string CurrentErrorText();

// The error box's text for an error message: a full stop is appended when the message is not
// empty and its last byte, taken unsigned, sorts after '.'; so none follows ".", ")", "!" or a
// blank, and one follows a letter, a digit or any byte of a UTF-8 sequence.
std::string ErrorBoxText(std::string_view message);

}  // namespace vk
