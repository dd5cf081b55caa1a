#include "cli/firm_check.h"

#include <algorithm>
#include <cstdint>

#include "base/sys_file.h"
#include "cli/cli_texts.h"
#include "firmware/firm_store.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"
#include "strip/strip_codec.h"

namespace vk::cli {
namespace {

constexpr char kEndOfText = '\x1a';  // a last line starting with it is the end of the file

// The findings on the record at line n, a record of sound form.
void CheckRecord(int n, int lastLine, std::string_view line, const THexRecord& record,
                 std::vector<std::string>& findings) {
  const std::string_view body = line.substr(0, line.size() - kChecksumDigits);
  if (const int expected = RecordChecksumValue(body); expected != record.checksum) {
    findings.push_back(AtLineText(n, ChecksumText(line.substr(body.size()), expected)));
  }

  if (IsBandLine(n) && (record.type != kDataRecord ||
                        record.dataBytes != static_cast<std::size_t>(kRecordDataBytes))) {
    findings.push_back(AtLineText(n, NotACellText(record.type, record.dataBytes)));
  }
  if (n == lastLine && (record.type != kEndOfFileRecord || record.dataBytes != 0)) {
    findings.push_back(AtLineText(n, NotTheEndRecordText()));
  }
}

}  // namespace

CheckReport CheckFirmwareBytes(TBytes bytes) {
  CheckReport report;
  TLineReader reader(bytes.View());
  TFileLine line;
  while (reader.Next(line)) {
    if (!line.ended && line.bytes.front() == kEndOfText) break;
    ++report.fileLines;
  }
  report.linesChecked = std::min(report.fileLines, static_cast<std::size_t>(TFirm::kLineCount));
  const int lastLine = static_cast<int>(report.linesChecked);
  // The lines are those the line store holds.
  const TFirm firm(std::move(bytes));

  if (report.fileLines != static_cast<std::size_t>(TFirm::kLineCount)) {
    report.findings.push_back(LineCountText(report.fileLines));
  }
  for (int n = 1; n <= lastLine; ++n) {
    const std::string_view text = firm.Line(n);
    const THexRecord record = ReadHexRecord(text);
    // A record of bad form gets that one report: its fields cannot be trusted.
    if (record.defect != TRecordDefect::None) {
      report.findings.push_back(AtLineText(n, RecordDefectText(record, text)));
      continue;
    }
    CheckRecord(n, lastLine, text, record, report.findings);
  }

  // Band lines past the end of a short file are held empty: the strip cannot be read from them.
  for (const TStripBand& band : StripBands) {
    const int first = std::max(band.FirstLine, lastLine + 1);
    if (first <= LastLine(band)) {
      report.findings.push_back(MissingBandLinesText(first, LastLine(band)));
    }
  }
  return report;
}

CheckReport CheckLocatedFirmware(const THexSpace& space, const TStripPlace& place) {
  CheckReport report;
  const int last = space.LineCount();
  ForEachHexLine(space.FileBytes(), [&](int n, std::string_view text, std::size_t) {
    const THexRecord record = ReadHexRecord(text);
    if (record.defect != TRecordDefect::None) {
      report.findings.push_back(AtLineText(n, RecordDefectText(record, text)));
      return;
    }
    const std::string_view body = text.substr(0, text.size() - kChecksumDigits);
    if (const int expected = RecordChecksumValue(body); expected != record.checksum) {
      report.findings.push_back(AtLineText(n, ChecksumText(text.substr(body.size()), expected)));
    }
    if (n == last && (record.type != kEndOfFileRecord || record.dataBytes != 0)) {
      report.findings.push_back(AtLineText(n, NotTheEndRecordText()));
    }
  });
  report.fileLines = report.linesChecked = static_cast<std::size_t>(last);
  if (const std::optional<std::string> problem = PlaceProblem(space, place)) {
    report.findings.push_back(*problem);
  }
  return report;
}

CheckReport CheckFirmwareFile(const std::string& path) {
  // Every line is counted, within the read limit.
  return CheckFirmwareBytes(ReadFirmFile(path, SIZE_MAX));
}

}  // namespace vk::cli
