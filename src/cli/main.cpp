// vornakelpid-cli: the window's file commands without a window, a checker for firmware files, and
// a comparison of two firmwares.
// Exit status: 0 done, 1 the job failed or the check found anomalies, 2 wrong usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/messages.h"
#include "base/sys_file.h"
#include "cli/firm_check.h"
#include "cli/messages.h"
#include "document/messages.h"
#include "document/strip_diff.h"
#include "document/strip_document.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(const std::string& problem) {
  Write(stderr, vk::cli::UsageErrorText(problem) + "\n");
  Write(stderr, vk::cli::UsageText());
  Write(stderr, std::string(vk::cli::kHelpHint) + "\n");
  return kExitUsage;
}

// A job's failure, worded as the window's error box words it.
int JobFailed(std::string_view message) {
  Write(stderr, vk::ErrorBoxText(message) + "\n");
  return kExitFailed;
}

int Check(const std::string& firmwarePath) {
  const vk::cli::CheckReport report = vk::cli::CheckFirmwareFile(firmwarePath);
  std::string out;
  for (const std::string& finding : report.findings) out += finding + "\n";
  out += vk::cli::CheckSummaryText(report.findings.size(), report.linesChecked) + "\n";
  Write(stdout, out);
  return report.findings.empty() ? kExitDone : kExitFailed;
}

// "Ouvrir Firmware" then "Exporter en Bmp".
int Export(const std::string& firmwarePath, const std::string& picturePath) {
  vk::TStripDocument document;
  document.Open(firmwarePath);
  document.ExportBmp(picturePath);
  return kExitDone;
}

// "Ouvrir Firmware", "Importer Bmp", then "Sauver Firmware"; nothing is written unless every
// step succeeded.
int Import(const std::string& firmwarePath, const std::string& picturePath,
           const std::string& outPath) {
  vk::TStripDocument document;
  document.Open(firmwarePath);
  if (document.ImportBmp(picturePath) == vk::TImportOutcome::WrongSize) {
    // The window's message box text: shown as it is, no full stop added.
    Write(stderr, std::string(vk::kWrongPictureSizeText) + "\n");
    return kExitFailed;
  }
  // The window tells this after the import too; the save goes on.
  if (const long others = document.PointsSavedAsWhite(); others > 0) {
    Write(stderr, vk::SavedAsWhiteText(others) + "\n");
  }
  document.Save(outPath);
  return kExitDone;
}

// "diff": both firmwares opened as the window opens them, their strips compared cell by cell
// and their other lines line by line; with a third operand, the differences drawn in a BMP.
int Diff(const std::string& firstPath, const std::string& secondPath, const char* picturePath) {
  vk::TStripDocument first, second;
  first.Open(firstPath);
  second.Open(secondPath);
  const vk::TStripDiff diff = vk::CompareFirmwares(first, second);
  if (picturePath != nullptr) {
    vk::SaveBmpFile(vk::DiffPicture(first, second), picturePath, vk::DiffPictureFormat());
  }
  std::string out;
  for (const vk::TCellChange& c : diff.cells) {
    out += vk::cli::CellChangeText(c.cell, c.line, c.set, c.cleared) + "\n";
  }
  const std::size_t shown = std::min(diff.otherLines.size(), vk::cli::kOtherLinesShown);
  for (std::size_t i = 0; i < shown; ++i) out += vk::cli::OtherLineText(diff.otherLines[i]) + "\n";
  if (diff.otherLines.size() > shown) {
    out += vk::cli::MoreOtherLinesText(diff.otherLines.size() - shown) + "\n";
  }
  out += vk::cli::DiffSummaryText(diff.cells.size(), diff.otherLines.size()) + "\n";
  Write(stdout, out);
  return diff.Same() ? kExitDone : kExitFailed;
}

// The operands each command takes after its name.
struct Command {
  std::string_view name;
  int fewest;
  int most;
};
constexpr Command kCommands[] = {
    {"export", 2, 2}, {"import", 3, 3}, {"check", 1, 1}, {"diff", 2, 3}};

int Run(int argc, char** argv) {
  if (argc < 2) return UsageError(std::string(vk::cli::kMissingCommand));
  const std::string_view first = argv[1];
  if (first == "--help" || first == "--version") {
    if (argc != 2) return UsageError(vk::cli::AloneText(first));
    Write(stdout, first == "--help" ? vk::cli::UsageText() + vk::cli::HelpText()
                                    : vk::cli::VersionText(VK_VERSION));
    return kExitDone;
  }
  for (const Command& command : kCommands) {
    if (first != command.name) continue;
    const int operands = argc - 2;
    if (operands < command.fewest || operands > command.most) {
      return UsageError(
          vk::cli::OperandCountText(command.name, command.fewest, command.most, operands));
    }
    if (command.name == "export") return Export(argv[2], argv[3]);
    if (command.name == "import") return Import(argv[2], argv[3], argv[4]);
    if (command.name == "diff") return Diff(argv[2], argv[3], operands == 3 ? argv[4] : nullptr);
    return Check(argv[2]);
  }
  if (!first.empty() && first.front() == '-') {
    return UsageError(vk::cli::UnknownOptionText(first));
  }
  return UsageError(vk::cli::UnknownCommandText(first));
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe or the file size limit makes a write fail instead of ending the process, and
  // an ending signal removes the temporary file of a write under way.
  vk::SetUpSignals();
  int status;
  try {
    status = Run(argc, argv);
  } catch (const vk::EVornakelpidError& error) {
    status = JobFailed(error.Message());
  } catch (const std::bad_alloc&) {
    status = JobFailed(vk::OsErrorText(vk::kErrNotEnoughMemory));
  } catch (const std::exception& error) {
    status = JobFailed(vk::VisibleText(error.what()));
  } catch (...) {
    status = JobFailed(vk::kUnexpectedErrorText);
  }
  // Output that did not reach its file (a full disk, a closed pipe) is a failed job too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    status = JobFailed(vk::kWriteErrorText);
  }
  return status;
}
