// The line reader on any bytes, against a model that takes them one at a time: LF ends a line,
// every CR is dropped, a byte 26 ends the text of its line. The store holds the same lines, also
// in a copy that shares its bytes, and finds the first line with text after a byte 26.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/firm_store.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The first line with anything but CRs after a byte 26: among the held lines (a short input has
// no more), or a last line without LF that begins with the byte.
int ModelCutLine(std::string_view bytes) {
  int line = 1;
  bool cut = false;
  for (char c : bytes) {
    if (c == '\n') {
      ++line;
      cut = false;
    } else if (cut && c != '\r') {
      return line;
    } else if (c == '\x1a') {
      cut = true;
    }
  }
  return 0;
}

std::vector<std::string> ModelLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string text;
  bool inText = true;
  bool open = false;
  for (char c : bytes) {
    open = true;
    if (c == '\n') {
      lines.push_back(text);
      text.clear();
      inText = true;
      open = false;
    } else if (c == '\x1a') {
      inText = false;
    } else if (c != '\r' && inText) {
      text += c;
    }
  }
  if (open) lines.push_back(text);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> model = ModelLines(bytes);

  vk::TLineReader reader(bytes);
  vk::TFileLine line;
  std::size_t count = 0;
  while (reader.Next(line)) {
    Check(count < model.size());
    // LineText compacts the line's bytes in place: a copy of them here.
    std::string own(line.bytes);
    Check(vk::LineText({own.data(), own.size()}) == model[count]);
    Check(line.ended == (count + 1 < model.size() || bytes.back() == '\n'));
    ++count;
  }
  Check(count == model.size());

  // The store, asked in any order, holds the same lines, and empty ones after them; a copy made
  // before holds them too, after the first one has rewritten the bytes they share.
  const vk::TFirm firm(bytes);
  const vk::TFirm copy = firm;
  const std::size_t asked = std::min<std::size_t>(model.size() + 2, vk::TFirm::kLineCount);
  for (const vk::TFirm* store : {&firm, &copy}) {
    for (std::size_t n = asked; n >= 1; n -= 1 + n / 3) {
      Check(store->Line(static_cast<int>(n)) == (n <= model.size() ? model[n - 1] : ""));
      if (n == 1) break;
    }
  }
  if (model.size() <= static_cast<std::size_t>(vk::TFirm::kLineCount)) {
    Check(copy.Unheld().cutLine == ModelCutLine(bytes));
    Check(copy.Unheld().linesAfterLast == 0);
  }
  return 0;
}
