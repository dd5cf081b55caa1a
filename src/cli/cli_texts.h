// The companion's own texts: its usage and help, and the findings of `check`. The messages of
// failed jobs come from the core (base/error_texts.h, document/document_texts.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/formats.h"
#include "firmware/hex_record.h"

namespace vk::cli {

inline constexpr std::string_view kProgram = "vornakelpid-cli";

// The synopsis, printed with every usage error and at the head of --help.
std::string UsageText();
// What --help prints after the synopsis.
std::string HelpText();
std::string VersionText(std::string_view version);

// "vornakelpid-cli: <text>", the program named first as commands do on standard error.
std::string ProgramText(std::string_view text);
// "vornakelpid-cli: b.hex : Fichier introuvable.": a job's error about a file, worded as the
// window's error box words it.
std::string FileErrorText(std::string_view path, std::string_view message);
// The same for a message the window shows as it is, without a full stop added.
std::string FileMessageText(std::string_view path, std::string_view message);
// What standard output is called in an error about it.
inline constexpr std::string_view kStandardOutput = "sortie standard";

// The problems of a wrong command line, told with ProgramText.
inline constexpr std::string_view kHelpHint = "Aide : vornakelpid-cli --help";
inline constexpr std::string_view kMissingCommand = "commande manquante";
std::string UnknownCommandText(std::string_view command);
std::string UnknownOptionText(std::string_view option);
// An output that is the same file as an input, which it would replace before it is read.
std::string OutputIsInputText(std::string_view output, std::string_view input);
std::string OperandCountText(std::string_view command, std::size_t fewest, std::size_t most,
                             std::size_t given);

// The options and names of the font commands.
inline constexpr std::string_view kTableOption = "--table";
inline constexpr std::string_view kAscentOption = "--ascent";
inline constexpr std::string_view kMissingFontCommand =
    "commande \"font\" incomplète : font export ou font import";
std::string MissingValueText(std::string_view option);
// An ascent: 0 to 16, in decimal digits only.
std::optional<int> ReadAscent(std::string_view text);
std::string BadAscentText(std::string_view text);
// A file whose name ends in none of the endings of its formats: "police "p.ttf" : le nom doit
// finir par .bdf, .psf, .hex ou .h".
std::string BadNameText(std::string_view what, std::string_view path, TContent content, TUse use);
inline constexpr std::string_view kPictureWord = "image";
inline constexpr std::string_view kFontWord = "police";
// An option of the font commands given to another command.
std::string FontOptionElsewhereText(std::string_view option);

// Cells on the command line that ReadCellRange (document/cell_entry) does not take.
std::string BadCellRangeText(std::string_view text);
std::string BadCellText(std::string_view text);

// The findings of `check`, one line each.
std::string LineCountText(std::size_t fileLines);
std::string AtLineText(int line, std::string_view finding);
std::string RecordDefectText(const THexRecord& record, std::string_view line);
std::string ChecksumText(std::string_view read, int expected);
std::string NotACellText(int type, std::size_t dataBytes);
std::string NotTheEndRecordText();
std::string MissingBandLinesText(int first, int last);
std::string CheckSummaryText(std::size_t findings, std::size_t linesChecked);

// The lines of `diff`.
std::string CellDifferenceText(int cell, int line, int set, int cleared);
std::string OtherLineText(int line);
std::string MoreOtherLinesText(std::size_t count);
// The lines are said not compared where they were not (firmwares of other layouts).
std::string DiffSummaryText(std::size_t cells, std::optional<std::size_t> otherLines);
// At most this many lines outside the bands are named; the rest are counted.
inline constexpr std::size_t kOtherLinesShown = 20;

// Where the strip lies, for a firmware of another version: --like and --at, and locate's lines.
inline constexpr std::string_view kLikeOption = "--like";
inline constexpr std::string_view kAtOption = "--at";
inline constexpr std::string_view kForceOption = "--force";
std::string BadAddressesText(std::string_view text);
inline constexpr std::string_view kLikeWithAtText =
    "--like et --at ne vont pas ensemble : l'une ou l'autre dit où est la bande";
std::string PlaceOptionElsewhereText(std::string_view option);
inline constexpr std::string_view kLocateNeedsLikeText =
    "locate cherche la bande d'après un autre firmware : --like RÉFÉRENCE.hex";
std::string ForceElsewhereText();
// The hint after a firmware refused, or opened with lines after the last one it holds.
inline constexpr std::string_view kPlaceHintText =
    "Une autre version du firmware ? --like RÉFÉRENCE.hex cherche la bande d'après un firmware "
    "connu, --at ADRESSE[,ADRESSE] la prend à ces adresses.";
// A run of cells found: "cellules 0 à 148 : 0x0800F150, lignes 1380 à 1528, 149 cellules
// identiques sur 149".
std::string RunFoundText(int firstCell, int lastCell, std::uint32_t address, int firstLine,
                         int lastLine, int identical);
// A run not found: how many of its voting cells stood at the best place.
std::string RunNotFoundText(int firstCell, int lastCell, int votes, int voting);
// transfer's conflicts and summary.
std::string TransferConflictText(int cell, std::string_view target);
std::string TransferSummaryText(int taken, int conflicts, bool forced);

}  // namespace vk::cli
