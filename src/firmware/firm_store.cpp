#include "firmware/firm_store.h"

#include <cstring>

#include "base/errors.h"
#include "base/sys_file.h"

namespace vk {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1a';  // Ctrl-Z ends the text of its line

// Turns file bytes into lines, block after block.
class LineReader {
 public:
  explicit LineReader(TFirm& firm) : firm_(firm) {}

  // Takes one block; false once all lines are read. The end of the file needs no step of its
  // own: the last line's text is already held.
  bool Feed(std::string_view block) {
    while (!block.empty()) {
      auto end = static_cast<const char*>(std::memchr(block.data(), kLineFeed, block.size()));
      std::size_t length = end ? static_cast<std::size_t>(end - block.data()) : block.size();
      AppendText(block.substr(0, length));
      if (!end) return true;
      block.remove_prefix(length + 1);
      if (!EndLine()) return false;
    }
    return true;
  }

 private:
  void AppendText(std::string_view part) {
    if (!in_text_) return;
    if (auto stop = part.find(kEndOfText); stop != std::string_view::npos) {
      part = part.substr(0, stop);
      in_text_ = false;
    }
    std::string& text = firm_.Line(line_);
    // Every CR is dropped: one before LF belongs to the line end, a lone one is no text.
    for (auto cr = part.find(kCarriageReturn); cr != std::string_view::npos;
         cr = part.find(kCarriageReturn)) {
      text.append(part.substr(0, cr));
      part.remove_prefix(cr + 1);
    }
    text.append(part);
  }

  bool EndLine() {
    in_text_ = true;
    return ++line_ <= TFirm::kLineCount;
  }

  TFirm& firm_;
  int line_ = 1;
  bool in_text_ = true;
};

}  // namespace

TFirm LoadFirm(const std::string& fileName) {
  TFirm firm;
  LineReader reader(firm);
  try {
    ReadFileBlocks(fileName, [&reader](std::string_view block) { return reader.Feed(block); });
  } catch (const FileFailure& failure) {
    throw EInOutError(failure.code);
  }
  return firm;
}

TFirm FirmFromBytes(std::string_view bytes) {
  TFirm firm;
  LineReader(firm).Feed(bytes);
  return firm;
}

std::string FirmToBytes(const TFirm& firm) {
  std::size_t size = 0;
  for (int n = 1; n <= TFirm::kLineCount; ++n) size += firm.Line(n).size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    bytes += firm.Line(n);
    bytes += "\r\n";
  }
  return bytes;
}

void SaveFirm(const TFirm& firm, const std::string& fileName) {
  try {
    WriteFileAtomically(fileName, FirmToBytes(firm));
  } catch (const FileFailure& failure) {
    throw EInOutError(failure.code);
  }
}

}  // namespace vk
