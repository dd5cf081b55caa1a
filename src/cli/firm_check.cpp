#include "cli/firm_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/errors.h"
#include "firmware/firm_store.h"
#include "firmware/hex_bits.h"
#include "base/sys_file.h"
#include "strip/strip_codec.h"

namespace vk::cli {
namespace {

constexpr char kStartCode = ':';
constexpr char kLineFeed = '\n';
constexpr char kEndOfText = '\x1a';  // the line store ignores it after the last line

// Record bytes around the data: byte count, two address bytes, record type, checksum.
constexpr std::size_t kByteCountIndex = 0;
constexpr std::size_t kTypeIndex = 3;
constexpr std::size_t kFrameBytes = 5;
constexpr std::size_t kChecksumDigits = 2;
constexpr int kDataRecord = 0x00;
constexpr int kEndOfFileRecord = 0x01;

// The fields of a record line whose form is sound.
struct RecordFields {
  int byteCount;
  int type;
  std::size_t dataBytes;
};

// A record line's fields, or the French description of the first defect of its form.
struct RecordForm {
  std::optional<RecordFields> fields;
  std::string defect;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool IsLowerHexLetter(char c) { return c >= 'a' && c <= 'f'; }

int DigitValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Byte i of the record, counted after the start code; the digits are known to be sound.
int RecordByte(std::string_view line, std::size_t i) {
  return 16 * DigitValue(line[1 + 2 * i]) + DigitValue(line[2 + 2 * i]);
}

// "1 octet", "0 octet", "32 octets": French puts the plural from 2 on.
std::string Count(std::size_t n, std::string_view noun) {
  std::string text = std::to_string(n) + ' ' + std::string(noun);
  if (n >= 2) text += 's';
  return text;
}

std::string Hex2(int value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string NotADigit(char c, std::size_t position) {
  const std::string at = " en position " + std::to_string(position);
  if (IsLowerHexLetter(c)) {
    return "chiffre hexadécimal en minuscule '" + std::string(1, c) + "'" + at +
           " (seuls 0-9 et A-F sont lus)";
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) {
    return "caractère '" + std::string(1, c) + "'" + at + ", qui n'est pas un chiffre hexadécimal";
  }
  return "octet 0x" + Hex2(byte) + at + ", qui n'est pas un chiffre hexadécimal";
}

RecordForm ReadRecordForm(std::string_view line) {
  if (line.empty()) return {std::nullopt, "ligne vide"};
  if (line.front() != kStartCode) return {std::nullopt, "ne commence pas par ':'"};
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (!IsHexDigit(line[i])) return {std::nullopt, NotADigit(line[i], i + 1)};
  }
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) {
    return {std::nullopt,
            "nombre impair de chiffres hexadécimaux (" + std::to_string(digits) + ")"};
  }
  const std::size_t bytes = digits / 2;
  if (bytes < kFrameBytes) {
    return {std::nullopt, "enregistrement trop court (" + Count(bytes, "octet") +
                              ", il en faut au moins " + std::to_string(kFrameBytes) + ")"};
  }
  const RecordFields fields{RecordByte(line, kByteCountIndex), RecordByte(line, kTypeIndex),
                            bytes - kFrameBytes};
  if (static_cast<std::size_t>(fields.byteCount) != fields.dataBytes) {
    return {std::nullopt, "longueur annoncée de " +
                              Count(static_cast<std::size_t>(fields.byteCount), "octet") +
                              ", mais " + Count(fields.dataBytes, "octet") + " de données"};
  }
  return {fields, {}};
}

bool IsBandLine(int n) {
  return std::any_of(StripBands.begin(), StripBands.end(), [n](const TStripBand& band) {
    return n >= band.FirstLine && n < band.FirstLine + band.LineCount;
  });
}

// Counts a file's lines block after block, and keeps the bytes of the lines the program holds.
class FileLines {
 public:
  void Feed(std::string_view block) {
    if (lineFeeds_ < static_cast<std::size_t>(TFirm::kLineCount)) held_.append(block);
    while (!block.empty()) {
      const auto* end =
          static_cast<const char*>(std::memchr(block.data(), kLineFeed, block.size()));
      const std::size_t length = end ? static_cast<std::size_t>(end - block.data()) : block.size();
      if (atLineStart_ && length > 0) {
        tailCounts_ = block.front() != kEndOfText;
        atLineStart_ = false;
      }
      if (!end) return;
      ++lineFeeds_;
      atLineStart_ = true;
      block.remove_prefix(length + 1);
    }
  }

  // A last line without LF counts, unless it begins with a byte 26, which the line store takes
  // for the end of the file.
  std::size_t Count() const { return lineFeeds_ + (!atLineStart_ && tailCounts_ ? 1 : 0); }
  std::string_view Held() const { return held_; }

 private:
  std::string held_;
  std::size_t lineFeeds_ = 0;
  bool atLineStart_ = true;
  bool tailCounts_ = false;
};

CheckReport CheckLines(const FileLines& file) {
  CheckReport report;
  report.fileLines = file.Count();
  report.linesChecked = std::min(report.fileLines, static_cast<std::size_t>(TFirm::kLineCount));
  const TFirm firm = FirmFromBytes(file.Held());
  const int lastLine = static_cast<int>(report.linesChecked);

  auto add = [&report](int n, const std::string& what) {
    report.findings.push_back("Ligne " + std::to_string(n) + " : " + what);
  };

  if (report.fileLines != static_cast<std::size_t>(TFirm::kLineCount)) {
    std::string finding = "Le fichier a " + Count(report.fileLines, "ligne") + " au lieu de " +
                          std::to_string(TFirm::kLineCount);
    if (report.fileLines > static_cast<std::size_t>(TFirm::kLineCount)) {
      finding +=
          " ; le programme ignore les lignes après la " + std::to_string(TFirm::kLineCount) + "e";
    }
    report.findings.push_back(finding);
  }

  for (int n = 1; n <= lastLine; ++n) {
    const std::string& line = firm.Line(n);
    const RecordForm form = ReadRecordForm(line);
    // A record of bad form gets that one report: its fields cannot be trusted.
    if (!form.fields) {
      add(n, form.defect);
      continue;
    }
    const RecordFields& fields = *form.fields;

    const std::string_view body = std::string_view(line).substr(0, line.size() - kChecksumDigits);
    const std::string_view read = std::string_view(line).substr(body.size());
    const std::string expected = RecordChecksum(body);
    if (read != expected) {
      add(n, "somme de contrôle incorrecte (lue " + std::string(read) + ", attendue " + expected +
                 ")");
    }

    if (IsBandLine(n) && (fields.type != kDataRecord ||
                          fields.dataBytes != static_cast<std::size_t>(kRecordDataBytes))) {
      add(n, "ligne de l'image qui n'est pas un enregistrement de données de " +
                 Count(static_cast<std::size_t>(kRecordDataBytes), "octet") + " (type " +
                 Hex2(fields.type) + ", " + Count(fields.dataBytes, "octet") + ")");
    }

    if (n == lastLine && (fields.type != kEndOfFileRecord || fields.dataBytes != 0)) {
      add(n, "la dernière ligne n'est pas l'enregistrement de fin de fichier (:00000001FF)");
    }
  }

  // Band lines past the end of a short file are held empty: the strip cannot be read from them.
  for (const TStripBand& band : StripBands) {
    const int first = std::max(band.FirstLine, lastLine + 1);
    const int last = band.FirstLine + band.LineCount - 1;
    if (first <= last) {
      report.findings.push_back("Lignes " + std::to_string(first) + " à " + std::to_string(last) +
                                " : lignes de l'image absentes du fichier");
    }
  }
  return report;
}

}  // namespace

CheckReport CheckFirmwareFile(const std::string& path) {
  FileLines file;
  try {
    ReadFileBlocks(path, [&file](std::string_view block) {
      file.Feed(block);
      return true;
    });
  } catch (const FileFailure& failure) {
    throw EInOutError(failure.code);
  }
  return CheckLines(file);
}

std::string CheckSummary(const CheckReport& report) {
  const std::string found =
      report.findings.empty() ? "aucune anomalie" : Count(report.findings.size(), "anomalie");
  return "Bilan : " + found + " sur " + Count(report.linesChecked, "ligne") + " lue" +
         (report.linesChecked >= 2 ? "s" : "");
}

}  // namespace vk::cli
