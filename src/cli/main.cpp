// vornakelpid-cli: the window's file commands without a window, a checker for firmware files, and
// a comparison of two firmwares.
// Exit status: export, import, cells, put, font export and font import: 0 done, 1 the job failed,
// 2 wrong usage.
// check and diff, as cmp and diff have it: 0 nothing found, 1 findings or differences, 2 trouble or
// wrong usage.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_texts.h"
#include "base/formats.h"
#include "base/sys_file.h"
#include "base/system.h"
#include "cli/cli_texts.h"
#include "cli/firm_check.h"
#include "document/cell_entry.h"
#include "document/document_texts.h"
#include "document/strip_diff.h"
#include "document/strip_document.h"
#include "document/versions.h"
#include "firmware/hex_space.h"
#include "font/char_table.h"
#include "font/font_export.h"
#include "font/font_import.h"
#include "picture/picture_file.h"
#include "strip/strip_place.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;   // export and import failed; check and diff found something
constexpr int kExitTrouble = 2;  // check and diff could not do their job; any wrong usage

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// A step of a job that failed on a file, with the message the window would show.
struct TFailedOnFile {
  std::string path;
  std::string message;
  bool placeHint = false;  // a firmware refused in the known layout: --like and --at are told
};

// Runs one step of a job on the file `path`: an error it raises is told with that file's name.
template <class F>
decltype(auto) On(const std::string& path, F&& step) {
  try {
    return step();
  } catch (...) {
    throw TFailedOnFile{path, vk::CurrentErrorText()};
  }
}

int UsageError(const std::string& problem) {
  Write(stderr, vk::cli::ProgramText(problem) + "\n");
  Write(stderr, vk::cli::UsageText());
  Write(stderr, std::string(vk::cli::kHelpHint) + "\n");
  return kExitTrouble;
}

// Where the strip of the firmwares read lies: found from a reference (--like), at addresses
// given (--at), or, with neither, in the known lines.
struct TPlaceOptions {
  std::optional<std::string> like;
  std::optional<vk::TStripPlace> at;
  std::string firstGiven;  // the first of them on the command line, to name when misplaced
  bool Given() const { return like || at; }
};

// The strip of the firmware `reference`, read in the known lines.
vk::TBitmap ReferenceStrip(const std::string& reference) {
  vk::TStripDocument known;
  On(reference, [&] { known.Open(reference); });
  return known.StripBitmap();
}

// Where the options say the strip of the firmware `path`, read as `space`, lies.
vk::TStripPlace PlaceOf(const vk::THexSpace& space, const std::string& path,
                        const TPlaceOptions& where) {
  if (where.at) return *where.at;
  const vk::TBitmap reference = ReferenceStrip(*where.like);
  return On(path, [&] { return vk::PlaceLike(space, reference, *where.like); });
}

// "Ouvrir Firmware", or the firmware read whole and its strip taken where the options say.
void OpenFirmware(vk::TStripDocument& document, const std::string& path,
                  const TPlaceOptions& where) {
  if (!where.Given()) {
    try {
      document.Open(path);
    } catch (const vk::ENotAFirmware&) {
      throw TFailedOnFile{path, vk::CurrentErrorText()};
    } catch (const vk::EConvertError&) {
      // Records where the strip is not: most often another version.
      throw TFailedOnFile{path, vk::CurrentErrorText(), true};
    } catch (...) {
      throw TFailedOnFile{path, vk::CurrentErrorText()};
    }
    return;
  }
  vk::THexSpace space = On(path, [&] { return vk::LoadHexSpace(path); });
  const vk::TStripPlace place = PlaceOf(space, path, where);
  On(path, [&] { document.OpenAt(path, std::move(space), place); });
}

// "locate": one line per run of the strip, found from the reference's cells.
int Locate(const std::string& firmwarePath, const std::string& reference) {
  const vk::THexSpace space = On(firmwarePath, [&] { return vk::LoadHexSpace(firmwarePath); });
  const std::array<vk::TRunFound, vk::kStripRuns> found =
      vk::LocateStrip(space, ReferenceStrip(reference));
  std::string out, err;
  for (int run = 0; run < vk::kStripRuns; ++run) {
    const vk::TRunFound& f = found[static_cast<std::size_t>(run)];
    const int first = vk::kRunFirstCell[static_cast<std::size_t>(run)];
    const int last = first + vk::kRunCells[static_cast<std::size_t>(run)] - 1;
    if (!f.found) {
      err += vk::cli::FileMessageText(firmwarePath, vk::cli::RunNotFoundText(first, last, f.votes, f.voting)) + "\n";
      continue;
    }
    vk::TStripPlace place;
    place.runs.fill(f.address);
    const auto lineOf = [&space](std::uint64_t address) {
      return static_cast<int>(
          space.Records()[space.PlaceOf(static_cast<std::uint32_t>(address))->record].line);
    };
    out += vk::cli::RunFoundText(first, last, f.address, lineOf(f.address),
                                 lineOf(vk::RunEnd(place, run) - 1), f.identical) + "\n";
  }
  Write(stdout, out);
  Write(stderr, err);
  return err.empty() ? kExitDone : kExitFailed;
}

int Check(const std::string& firmwarePath, const TPlaceOptions& where) {
  if (where.Given()) {
    const vk::THexSpace space = On(firmwarePath, [&] { return vk::LoadHexSpace(firmwarePath); });
    const vk::TStripPlace place = PlaceOf(space, firmwarePath, where);
    const vk::cli::CheckReport report = vk::cli::CheckLocatedFirmware(space, place);
    std::string out;
    for (const std::string& finding : report.findings) out += finding + "\n";
    out += vk::cli::CheckSummaryText(report.findings.size(), report.linesChecked) + "\n";
    Write(stdout, out);
    return report.findings.empty() ? kExitDone : kExitFailed;
  }
  const vk::cli::CheckReport report =
      On(firmwarePath, [&] { return vk::cli::CheckFirmwareFile(firmwarePath); });
  std::string out;
  for (const std::string& finding : report.findings) out += finding + "\n";
  out += vk::cli::CheckSummaryText(report.findings.size(), report.linesChecked) + "\n";
  Write(stdout, out);
  return report.findings.empty() ? kExitDone : kExitFailed;
}

// "Ouvrir Firmware" then "Exporter en Bmp".
int Export(const std::string& firmwarePath, const std::string& picturePath,
           const TPlaceOptions& where) {
  vk::TStripDocument document;
  OpenFirmware(document, firmwarePath, where);
  On(picturePath, [&] { document.ExportPicture(picturePath); });
  return kExitDone;
}

// Opens the firmware that a job changes and saves, telling on standard error what the window
// tells after the open: what a save will not write back. The job goes on.
void OpenToSave(vk::TStripDocument& document, const std::string& firmwarePath,
                const TPlaceOptions& where) {
  OpenFirmware(document, firmwarePath, where);
  const vk::TSaveLosses losses = document.SaveLosses();
  for (const std::string& line : vk::SaveLossTexts(losses)) Write(stderr, line + "\n");
  // Lines after the last one held: most often another version of the firmware.
  if (losses.unheld.linesAfterLast > 0) Write(stderr, std::string(vk::cli::kPlaceHintText) + "\n");
}

// Opens the firmware, takes a picture into its strip with `take`, then saves it to `outPath`,
// telling on standard error what the window tells in its boxes; nothing is written unless
// every step succeeded.
template <class Take>
int TakeAndSave(const std::string& firmwarePath, const std::string& picturePath,
                const std::string& outPath, const TPlaceOptions& where, Take take) {
  vk::TStripDocument document;
  OpenToSave(document, firmwarePath, where);
  const vk::TImportResult taken = On(picturePath, [&] { return take(document); });
  if (taken.outcome == vk::TImportOutcome::WrongSize) {
    // The window's message box text, shown as it is: no full stop added.
    Write(stderr, vk::cli::FileMessageText(picturePath, vk::kWrongPictureSizeText) + "\n");
    return kExitFailed;
  }
  if (taken.pointsSavedAsWhite > 0) {
    Write(stderr, vk::SavedAsWhiteText(taken.pointsSavedAsWhite) + "\n");
  }
  On(outPath, [&] { document.Save(outPath); });
  return kExitDone;
}

// "Ouvrir Firmware", "Importer Bmp", then "Sauver Firmware".
int Import(const std::string& firmwarePath, const std::string& picturePath,
           const std::string& outPath, const TPlaceOptions& where) {
  return TakeAndSave(firmwarePath, picturePath, outPath, where,
                     [&](vk::TStripDocument& d) { return d.ImportPicture(picturePath); });
}

// "cells": the cells FIRST to LAST of the firmware as a picture.
int Cells(const std::string& firmwarePath, int first, int last, const std::string& picturePath,
          const TPlaceOptions& where) {
  vk::TStripDocument document;
  OpenFirmware(document, firmwarePath, where);
  On(picturePath, [&] { document.ExportCells(first, last, picturePath); });
  return kExitDone;
}

// "put": a picture into the cells from CELL, then the firmware saved, as "import" does.
int Put(const std::string& firmwarePath, const std::string& picturePath, int cell,
        const std::string& outPath, const TPlaceOptions& where) {
  return TakeAndSave(firmwarePath, picturePath, outPath, where,
                     [&](vk::TStripDocument& d) { return d.PutCells(picturePath, cell); });
}

// The options of the font commands.
struct TFontOptions {
  std::optional<std::string> table;
  std::optional<int> ascent;
  std::string firstGiven;  // the first of them on the command line, to name when misplaced
};

// The cells' characters: the table's, or without one each cell's in the private use area.
vk::TCharTable FontTable(const TFontOptions& options) {
  vk::TCharTable table = vk::TCharTable::Private();
  if (options.table) {
    On(*options.table, [&] {
      table = vk::LoadCharTable(*options.table);
      vk::CheckFontTable(table);
    });
  }
  return table;
}

// "font export": the firmware's cells as a font, at the cells' characters.
int ExportFont(const std::string& firmwarePath, const TFontOptions& options,
               const std::string& fontPath, const TPlaceOptions& where) {
  vk::TStripDocument document;
  OpenFirmware(document, firmwarePath, where);
  const vk::TCharTable table = FontTable(options);
  const int ascent = options.ascent.value_or(vk::kDefaultAscent);
  On(fontPath, [&] { vk::SaveFont(document.StripBitmap(), table, ascent, fontPath); });
  return kExitDone;
}

// "font import": the font's glyphs of the cells' characters into the cells, at the font's own
// ascent unless one is given, then the firmware saved as "import" saves it; what was taken and
// what the font lacks is told once the firmware is written.
int ImportFont(const std::string& firmwarePath, const TFontOptions& options,
               const std::string& fontPath, const std::string& outPath,
               const TPlaceOptions& where) {
  vk::TStripDocument document;
  OpenToSave(document, firmwarePath, where);
  const vk::TCharTable table = FontTable(options);
  const vk::TLoadedFont font = On(fontPath, [&] { return vk::LoadFont(fontPath); });
  const vk::TFontPlacement placement =
      document.ImportFont(font, table, options.ascent.value_or(vk::DefaultAscentOf(font)));
  On(outPath, [&] { document.Save(outPath); });
  Write(stderr, vk::FontPlacementText(placement) + "\n");
  return kExitDone;
}

// The differences' picture in its form: the same four-colour table in a file of either kind.
vk::TPictureFormat DiffFormat(const std::string& path) {
  const vk::TBmpFormat bmp = vk::DiffPictureFormat();
  if (vk::PictureFormatOf(path) == vk::TFormat::Bmp) return bmp;
  vk::TPngFormat png;
  png.bitDepth = bmp.bits;
  png.palette = bmp.palette;
  return png;
}

// "diff": both firmwares opened as the window opens them, their strips compared cell by cell
// and their other lines line by line; with a third operand, the differences drawn in a picture.
int Diff(const std::string& firstPath, const std::string& secondPath, const std::string* picture,
         const TPlaceOptions& where) {
  vk::TStripDocument first, second;
  OpenFirmware(first, firstPath, where);
  OpenFirmware(second, secondPath, where);
  const vk::TComparison comparison(std::move(first), second);
  if (picture != nullptr) {
    On(*picture, [&] {
      vk::SavePictureFile(vk::DiffPicture(comparison.First(), second), *picture,
                          DiffFormat(*picture));
    });
  }
  std::string out;
  for (const vk::TCellDifference& c : comparison.CellDifferences()) {
    out += vk::cli::CellDifferenceText(c.cell, c.line, c.set, c.cleared) + "\n";
  }
  const std::vector<int>& otherLines = comparison.OtherLines();
  const std::size_t shown = std::min(otherLines.size(), vk::cli::kOtherLinesShown);
  for (std::size_t i = 0; i < shown; ++i) out += vk::cli::OtherLineText(otherLines[i]) + "\n";
  if (otherLines.size() > shown) {
    out += vk::cli::MoreOtherLinesText(otherLines.size() - shown) + "\n";
  }
  out += vk::cli::DiffSummaryText(comparison.DifferentCells(),
                                  comparison.LinesCompared()
                                      ? std::optional<std::size_t>(otherLines.size())
                                      : std::nullopt) +
         "\n";
  Write(stdout, out);
  return comparison.Same() ? kExitDone : kExitFailed;
}

// "transfer": the cells that EDITED changed from ORIGINAL put into TARGET, as one change, and
// TARGET saved to OUT. A firmware not of the known layout has its strip found from another's.
// A cell TARGET changed itself is kept as it is and told, unless forced.
int Transfer(const std::vector<std::string>& files, bool force) {
  const std::string &originalPath = files[0], &editedPath = files[1], &targetPath = files[2];
  vk::TStripDocument original, edited, target;
  bool known = false;
  try {
    target.Open(targetPath);
    // Lines after the last one held, or fewer lines: another version.
    known = target.Firm()->LinesInFile() == vk::TFirm::kLineCount &&
            target.Firm()->Unheld().linesAfterLast == 0;
  } catch (const vk::EConvertError&) {
  } catch (...) {
    throw TFailedOnFile{targetPath, vk::CurrentErrorText()};
  }
  // The original is found from TARGET's strip when TARGET has the known layout, else read in it;
  // the edited copy is found from the original's, and TARGET, of another layout, too.
  if (known) {
    original = On(originalPath,
                  [&] { return vk::OpenVersion(originalPath, target.StripBitmap(), targetPath); });
  } else {
    OpenFirmware(original, originalPath, {});
  }
  edited = On(editedPath,
              [&] { return vk::OpenVersion(editedPath, original.StripBitmap(), originalPath); });
  if (!known) OpenFirmware(target, targetPath, {.like = originalPath, .at = {}, .firstGiven = {}});
  const vk::TCarriedCells carried =
      vk::CarryChanges(original.StripBitmap(), edited.StripBitmap(), target.StripBitmap(), force);
  std::string err;
  if (!force) {
    for (const int cell : carried.conflicts) {
      err += vk::cli::TransferConflictText(cell, targetPath) + "\n";
    }
  }
  target.Put(carried.strip, {0, 0});
  On(files[3], [&] { target.Save(files[3]); });
  Write(stderr,
        err +
            vk::cli::TransferSummaryText(static_cast<int>(carried.taken.size()),
                                         static_cast<int>(carried.conflicts.size()), force) +
            "\n");
  return kExitDone;
}

// The input that the output of command `name` is the same file as (through any path or link),
// which it would replace before it is read; nothing when there is none. The firmware that import
// and put save into may be their output: that is their documented use.
const std::string* InputReplacedBy(const std::string& name, const std::vector<std::string>& files,
                                   const TFontOptions& font, const TPlaceOptions& where) {
  std::vector<const std::string*> inputs;
  if (name == "font export") inputs = {&files[0]};
  if (name == "font import") inputs = {&files[1]};
  if (name.starts_with("font ") && font.table) inputs.push_back(&*font.table);
  if (name == "export" || name == "cells") inputs = {&files[0]};
  if (name == "import" || name == "put") inputs = {&files[1]};
  if (name == "diff" && files.size() == 3) inputs = {&files[0], &files[1]};
  if (name == "transfer") inputs = {&files[0], &files[1]};
  if (where.like && name != "check" && name != "locate" && !(name == "diff" && files.size() < 3)) {
    inputs.push_back(&*where.like);
  }
  for (const std::string* input : inputs) {
    if (vk::sys::SameRegularFile(files.back(), *input)) return input;
  }
  return nullptr;
}

// What the name of a file the command `name` reads or writes says is wrong with it: a picture or
// a font written, a font read, whose name has none of its formats' endings (base/formats). A
// picture written into a device or a pipe is a BMP whatever its name. Nothing for good names.
std::optional<std::string> BadName(const std::string& name, const std::vector<std::string>& files) {
  using vk::TContent, vk::TUse;
  const auto check = [](std::string_view word, const std::string& path, TContent content,
                        TUse use) -> std::optional<std::string> {
    if (vk::FormatOf(vk::FileNamePart(path), content, use)) return std::nullopt;
    if (content == TContent::Picture && vk::sys::IsStream(path)) return std::nullopt;
    return vk::cli::BadNameText(word, path, content, use);
  };
  if (name == "font export") return check(vk::cli::kFontWord, files[1], TContent::Font, TUse::Write);
  if (name == "font import") return check(vk::cli::kFontWord, files[1], TContent::Font, TUse::Read);
  if (name == "export" || name == "cells" || (name == "diff" && files.size() == 3)) {
    return check(vk::cli::kPictureWord, files.back(), TContent::Picture, TUse::Write);
  }
  return std::nullopt;
}

// The operands each command takes after its name, and its status when it cannot do its job.
struct Command {
  std::string_view name;
  std::size_t fewest;
  std::size_t most;
  int trouble;
};
constexpr Command kCommands[] = {
    {"export", 2, 2, kExitFailed},      {"import", 3, 3, kExitFailed},
    {"cells", 3, 3, kExitFailed},       {"put", 4, 4, kExitFailed},
    {"check", 1, 1, kExitTrouble},      {"diff", 2, 3, kExitTrouble},
    {"font export", 2, 2, kExitFailed}, {"font import", 3, 3, kExitFailed},
    {"locate", 1, 1, kExitTrouble},     {"transfer", 4, 4, kExitFailed},
};

// Whether `arg` is `option`, alone or with "=VALUE".
bool IsOption(const std::string& arg, std::string_view option) {
  return arg == option || (arg.size() > option.size() &&
                           arg.compare(0, option.size(), option) == 0 && arg[option.size()] == '=');
}

// The value of the option `args[i]`, "--table X" or "--table=X", moving past it; none when it is
// missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view option) {
  if (args[i] != option) return args[i].substr(option.size() + 1);
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

// The command line: options (until "--"), then the command and its files. `trouble` is set to
// the status of a job that cannot be done, once the command is known.
int Run(const std::vector<std::string>& args, int& trouble) {
  std::vector<std::string> operands;
  TFontOptions font;
  TPlaceOptions where;
  bool force = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
      operands.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      Write(stdout, vk::cli::UsageText() + vk::cli::HelpText());
      return kExitDone;
    } else if (arg == "--version") {
      Write(stdout, vk::cli::VersionText(VK_VERSION));
      return kExitDone;
    } else if (IsOption(arg, vk::cli::kTableOption) || IsOption(arg, vk::cli::kAscentOption)) {
      const std::string_view option =
          IsOption(arg, vk::cli::kTableOption) ? vk::cli::kTableOption : vk::cli::kAscentOption;
      if (font.firstGiven.empty()) font.firstGiven = option;
      const std::optional<std::string> value = OptionValue(args, i, option);
      if (!value) return UsageError(vk::cli::MissingValueText(option));
      if (option == vk::cli::kTableOption) {
        font.table = *value;
      } else {
        const std::optional<int> ascent = vk::cli::ReadAscent(*value);
        if (!ascent) return UsageError(vk::cli::BadAscentText(*value));
        font.ascent = *ascent;
      }
    } else if (IsOption(arg, vk::cli::kLikeOption) || IsOption(arg, vk::cli::kAtOption)) {
      const bool like = IsOption(arg, vk::cli::kLikeOption);
      const std::string_view option = like ? vk::cli::kLikeOption : vk::cli::kAtOption;
      if (where.firstGiven.empty()) where.firstGiven = option;
      const std::optional<std::string> value = OptionValue(args, i, option);
      if (!value) return UsageError(vk::cli::MissingValueText(option));
      if (like) {
        where.like = *value;
      } else {
        const std::size_t comma = value->find(',');
        const std::optional<std::uint32_t> first = vk::ReadAddress(value->substr(0, comma));
        std::optional<std::uint32_t> second;
        if (comma != std::string::npos) {
          second = vk::ReadAddress(value->substr(comma + 1));
        } else if (first) {
          // Just after the first run.
          vk::TStripPlace alone;
          alone.runs.fill(*first);
          if (vk::RunEnd(alone, 0) <= 0xFFFFFFFFu) {
            second = static_cast<std::uint32_t>(vk::RunEnd(alone, 0));
          }
        }
        if (!first || !second) return UsageError(vk::cli::BadAddressesText(*value));
        where.at = vk::TStripPlace{{*first, *second}};
      }
      if (where.like && where.at) return UsageError(std::string(vk::cli::kLikeWithAtText));
    } else if (arg == vk::cli::kForceOption) {
      force = true;
    } else {
      return UsageError(vk::cli::UnknownOptionText(arg));
    }
  }
  if (operands.empty()) return UsageError(std::string(vk::cli::kMissingCommand));
  std::string name = operands.front();
  std::size_t firstFile = 1;
  // "font" is followed by what to do with fonts.
  if (name == "font") {
    if (operands.size() < 2) return UsageError(std::string(vk::cli::kMissingFontCommand));
    name += " " + operands[1];
    firstFile = 2;
  }
  const std::vector<std::string> files(operands.begin() + static_cast<std::ptrdiff_t>(firstFile),
                                       operands.end());
  if (!font.firstGiven.empty() && name != "font export" && name != "font import") {
    return UsageError(vk::cli::FontOptionElsewhereText(font.firstGiven));
  }
  if (where.Given() && name == "transfer") {
    return UsageError(vk::cli::PlaceOptionElsewhereText(where.firstGiven));
  }
  if (force && name != "transfer") return UsageError(vk::cli::ForceElsewhereText());
  if (name == "locate" && !where.like) return UsageError(std::string(vk::cli::kLocateNeedsLikeText));
  for (const Command& command : kCommands) {
    if (name != command.name) continue;
    if (files.size() < command.fewest || files.size() > command.most) {
      return UsageError(
          vk::cli::OperandCountText(command.name, command.fewest, command.most, files.size()));
    }
    if (const std::string* input = InputReplacedBy(name, files, font, where)) {
      return UsageError(vk::cli::OutputIsInputText(files.back(), *input));
    }
    if (const std::optional<std::string> problem = BadName(name, files)) {
      return UsageError(*problem);
    }
    trouble = command.trouble;
    if (name == "export") return Export(files[0], files[1], where);
    if (name == "import") return Import(files[0], files[1], files[2], where);
    if (name == "font export") return ExportFont(files[0], font, files[1], where);
    if (name == "font import") return ImportFont(files[0], font, files[1], files[2], where);
    if (name == "diff") {
      return Diff(files[0], files[1], files.size() == 3 ? &files[2] : nullptr, where);
    }
    if (name == "locate") return Locate(files[0], *where.like);
    if (name == "transfer") return Transfer(files, force);
    if (name == "cells") {
      const std::optional<vk::TCellRange> range = vk::ReadCellRange(files[1]);
      if (!range) return UsageError(vk::cli::BadCellRangeText(files[1]));
      return Cells(files[0], range->first, range->last, files[2], where);
    }
    if (name == "put") {
      const std::optional<vk::TCellRange> cell = vk::ReadCellRange(files[2]);
      if (!cell || cell->first != cell->last) return UsageError(vk::cli::BadCellText(files[2]));
      return Put(files[0], files[1], cell->first, files[3], where);
    }
    return Check(files[0], where);
  }
  return UsageError(vk::cli::UnknownCommandText(name));
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe or the file size limit makes a write fail instead of ending the process, and
  // an ending signal removes the temporary file of a write under way.
  vk::SetUpSignals();
  vk::SetUpStandardStreams();
  int trouble = kExitFailed;
  int status;
  try {
    status = Run(vk::CommandLineArguments(argc, argv), trouble);
  } catch (const TFailedOnFile& failed) {
    Write(stderr, vk::cli::FileErrorText(failed.path, failed.message) + "\n");
    if (failed.placeHint) Write(stderr, std::string(vk::cli::kPlaceHintText) + "\n");
    status = trouble;
  } catch (...) {
    Write(stderr, vk::cli::ProgramText(vk::ErrorBoxText(vk::CurrentErrorText())) + "\n");
    status = trouble;
  }
  // Output that did not reach its file (a full disk, a closed pipe) is a failed job too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Write(stderr, vk::cli::FileErrorText(vk::cli::kStandardOutput, vk::kWriteErrorText) + "\n");
    status = trouble;
  }
  return status;
}
