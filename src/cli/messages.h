// The companion's own texts: its usage and help, and the findings of `check`. The messages of
// failed jobs come from the core (base/messages.h, document/messages.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "firmware/hex_record.h"

namespace vk::cli {

inline constexpr std::string_view kProgram = "vornakelpid-cli";

// The synopsis, printed with every usage error and at the head of --help.
std::string UsageText();
// What --help prints after the synopsis.
std::string HelpText();
std::string VersionText(std::string_view version);

// "vornakelpid-cli : <problem>" for a wrong command line, and the problems.
std::string UsageErrorText(std::string_view problem);
inline constexpr std::string_view kHelpHint = "Aide : vornakelpid-cli --help";
inline constexpr std::string_view kMissingCommand = "commande manquante";
std::string UnknownCommandText(std::string_view command);
std::string UnknownOptionText(std::string_view option);
std::string OperandCountText(std::string_view command, int fewest, int most, int given);
std::string AloneText(std::string_view option);

// The findings of `check`, one line each.
std::string LineCountText(std::size_t fileLines);
std::string AtLineText(int line, std::string_view finding);
std::string RecordDefectText(const THexRecord& record, std::string_view line);
std::string ChecksumText(std::string_view read, std::string_view expected);
std::string NotACellText(int type, std::size_t dataBytes);
std::string NotTheEndRecordText();
std::string MissingBandLinesText(int first, int last);
std::string CheckSummaryText(std::size_t findings, std::size_t linesChecked);

// The lines of `diff`.
std::string CellChangeText(int cell, int line, int set, int cleared);
std::string OtherLineText(int line);
std::string MoreOtherLinesText(std::size_t count);
std::string DiffSummaryText(std::size_t cells, std::size_t otherLines);
// At most this many lines outside the bands are named; the rest are counted.
inline constexpr std::size_t kOtherLinesShown = 20;

}  // namespace vk::cli
