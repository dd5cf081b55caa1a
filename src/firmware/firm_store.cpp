#include "firmware/firm_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/errors.h"
#include "base/pages.h"
#include "base/sys_file.h"

namespace vk {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1a';  // Ctrl-Z ends the text of its line
constexpr std::string_view kLineEnd = "\r\n";

const char* Find(std::string_view bytes, char c) {
  return bytes.empty() ? nullptr
                       : static_cast<const char*>(std::memchr(bytes.data(), c, bytes.size()));
}

// Writes the 15432 lines, each followed by CR LF.
void WriteLines(const TFirm& firm, TByteSink& sink) {
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    sink.Write(firm.Line(n));
    sink.Write(kLineEnd);
  }
}

}  // namespace

bool TLineReader::Next(TFileLine& line) {
  if (rest_.empty()) return false;
  const char* end = Find(rest_, kLineFeed);
  if (end == nullptr) {
    line = {rest_, false};
    rest_ = {};
    return true;
  }
  const auto length = static_cast<std::size_t>(end - rest_.data());
  line = {rest_.substr(0, length), true};
  rest_.remove_prefix(length + 1);
  return true;
}

namespace {

// The line's bytes up to its first byte 26.
std::string_view BeforeEndOfText(std::string_view bytes) {
  const char* stop = Find(bytes, kEndOfText);
  return stop == nullptr ? bytes : bytes.substr(0, static_cast<std::size_t>(stop - bytes.data()));
}

// Where the CRs that end `bytes` begin; `bytes` holds no other CR when this is its first one.
std::size_t TrailingCrs(std::string_view bytes) {
  const std::size_t last = bytes.find_last_not_of(kCarriageReturn);
  return last == std::string_view::npos ? 0 : last + 1;
}

// Whether `bytes` hold anything but CRs.
bool HasText(std::string_view bytes) {
  return bytes.find_first_not_of(kCarriageReturn) != std::string_view::npos;
}

// Moves the bytes that are not CR to the front of [begin, begin + size) and fills the rest with
// CR; answers how many there are.
std::size_t CompactCrs(char* begin, std::size_t size) {
  char* kept = std::remove(begin, begin + size, kCarriageReturn);
  std::fill(kept, begin + size, kCarriageReturn);
  return static_cast<std::size_t>(kept - begin);
}

}  // namespace

std::string_view LineText(std::span<char> bytes) {
  const std::string_view text = BeforeEndOfText({bytes.data(), bytes.size()});
  const char* cr = Find(text, kCarriageReturn);
  if (cr == nullptr) return text;
  const auto first = static_cast<std::size_t>(cr - text.data());
  if (TrailingCrs(text) <= first) return text.substr(0, first);
  return text.substr(0, CompactCrs(bytes.data(), text.size()));
}

TFirm::TFirm(TBytes bytes) : file_(std::move(bytes)) {}

const TFirm::TSpan& TFirm::Span(int n) const {
  if (n < 1 || n > kLineCount) throw std::out_of_range("TFirm: no line " + std::to_string(n));
  const auto wanted = static_cast<std::size_t>(n);
  if (spans_.size() >= wanted) return spans_[wanted - 1];
  // Room for all the lines the file can hold, at once: a copy holds only the lines found so far,
  // and growing by doubling would fill fresh memory several times over.
  const std::size_t room = std::min<std::size_t>(kLineCount, file_.Size() + 1);
  if (spans_.capacity() < room) {
    spans_.reserve(room);
    PreparePages(spans_.data(), room * sizeof(TSpan));
  }
  const std::string_view file = file_.View();
  TLineReader reader(file.substr(unread_));
  TFileLine line;
  while (spans_.size() < wanted) {
    if (!reader.Next(line)) {
      spans_.resize(wanted);  // lines the file does not have are empty
      break;
    }
    const auto at = static_cast<std::size_t>(line.bytes.data() - file.data());
    const std::string_view text = LineText({file_.Data() + at, line.bytes.size()});
    if (at + text.size() >= kOwned) {
      spans_.push_back({kOwned | static_cast<std::uint32_t>(owned_.size()), 0});
      owned_.emplace_back(text);
    } else {
      spans_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text.size())});
    }
  }
  unread_ = file.size() - reader.Rest().size();
  return spans_[wanted - 1];
}

std::string_view TFirm::Line(int n) const {
  const TSpan& span = Span(n);
  if ((span.at & kOwned) != 0) return owned_[span.at & ~kOwned];
  if (span.size == 0) return {};
  return file_.View().substr(span.at, span.size);
}

void TFirm::SetLine(int n, std::string text) {
  Span(n);
  TSpan& span = spans_[static_cast<std::size_t>(n - 1)];
  if ((span.at & kOwned) != 0) {
    owned_[span.at & ~kOwned] = std::move(text);
    return;
  }
  span = {kOwned | static_cast<std::uint32_t>(owned_.size()), 0};
  owned_.push_back(std::move(text));
}

TUnheldText TFirm::Unheld() const {
  TUnheldText unheld;
  TLineReader reader(file_.View());
  TFileLine line;
  for (int n = 1; reader.Next(line); ++n) {
    const char* stop = Find(line.bytes, kEndOfText);
    // Text after a byte 26, CRs aside, is no line's text.
    const bool cut =
        stop != nullptr &&
        HasText(line.bytes.substr(static_cast<std::size_t>(stop - line.bytes.data()) + 1));
    if (n > kLineCount && !(!line.ended && stop == line.bytes.data())) {
      ++unheld.linesAfterLast;
    } else if (cut && unheld.cutLine == 0) {
      // A held line, or a last line that begins with byte 26: the end of the file's text.
      unheld.cutLine = n;
    }
  }
  return unheld;
}

int TFirm::LinesInFile() const {
  TLineReader reader(file_.View());
  TFileLine line;
  int count = 0;
  while (count < kLineCount && reader.Next(line)) {
    if (!line.ended && !line.bytes.empty() && line.bytes.front() == kEndOfText) break;
    ++count;
  }
  return count;
}

bool operator==(const TFirm& a, const TFirm& b) {
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    if (a.Line(n) != b.Line(n)) return false;
  }
  return true;
}

TBytes ReadFirmFile(const std::string& fileName, std::size_t lines) {
  try {
    TInputFile file(fileName);
    std::size_t lineFeeds = 0;
    return file.ReadAll([&lineFeeds, lines](std::string_view block) {
      lineFeeds += static_cast<std::size_t>(std::count(block.begin(), block.end(), kLineFeed));
      return lineFeeds >= lines;
    });
  } catch (const FileFailure& failure) {
    throw EInOutError(failure.code);
  }
}

TFirm LoadFirm(const std::string& fileName) { return TFirm(ReadFirmFile(fileName)); }

std::string FirmToBytes(const TFirm& firm) {
  TStringSink sink;
  std::size_t size = 0;
  for (int n = 1; n <= TFirm::kLineCount; ++n) size += firm.Line(n).size() + kLineEnd.size();
  sink.Bytes().reserve(size);
  WriteLines(firm, sink);
  return std::move(sink.Bytes());
}

void SaveFirm(const TFirm& firm, const std::string& fileName) {
  try {
    WriteFileAtomically(fileName, [&firm](TByteSink& sink) { WriteLines(firm, sink); });
  } catch (const FileFailure& failure) {
    throw EInOutError(failure.code);
  }
}

}  // namespace vk
