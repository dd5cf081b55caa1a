// The firmware held as the 15432 text lines of its Intel HEX file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/sys_file.h"

namespace vk {

// One line of a firmware file's bytes, as the line reader finds it.
struct TFileLine {
  std::string_view bytes;  // the line's bytes, without its LF
  bool ended = false;      // false for a last line that the end of the file ends
};

// Splits a firmware file's bytes into lines: LF ends a line; the end of the file ends the last
// one. The text held for a line comes from LineText.
class TLineReader {
 public:
  explicit TLineReader(std::string_view bytes) : rest_(bytes) {}
  // The next line; false once the bytes are used up.
  bool Next(TFileLine& line);
  // The bytes after the lines read so far.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The text held for a line's bytes: cut at the first byte 26 (Ctrl-Z), every CR dropped (one
// before LF belongs to the line end, a lone one is no text). Always a view into `bytes`: where
// CRs stand inside the text, its bytes are moved to the front in place and the CRs after them,
// rather than copied, so that a file of such lines takes no more memory than its bytes.
std::string_view LineText(std::span<char> bytes);

// What a save of the held lines leaves out of the file they were read from.
struct TUnheldText {
  int cutLine = 0;                 // the first line with text after a byte 26; 0 for none
  std::size_t linesAfterLast = 0;  // lines of the file after line 15432
  friend bool operator==(const TUnheldText&, const TUnheldText&) = default;
};

// Exactly 15432 lines, addressed 1..15432, each the bytes of that line without its line end.
// The lines read from a file are views into its bytes, held once, and are found as they are first
// asked for; a line replaced afterwards keeps its own text. Copies share the file's bytes. Not
// for use from two threads at once.
class TFirm {
 public:
  static constexpr int kLineCount = 15432;

  // All lines empty.
  TFirm() = default;
  // The lines of a firmware file's bytes, read by the rules of TLineReader and LineText;
  // lines after the 15432nd are not held, missing ones are empty.
  explicit TFirm(TBytes bytes);
  explicit TFirm(std::string_view bytes) : TFirm(TBytes(bytes)) {}

  // Line n, 1 <= n <= kLineCount; valid until the line is replaced. Throws std::out_of_range
  // for another n.
  std::string_view Line(int n) const;
  void SetLine(int n, std::string text);

  // What the file's bytes hold that no line does. A byte 26 at the end of a line's text, or
  // alone after the file's last line end, leaves nothing out; CRs are never text.
  TUnheldText Unheld() const;
  // How many lines the file gave, up to kLineCount: a last line that the file's end ends counts,
  // unless it begins with byte 26, as `check` counts.
  int LinesInFile() const;

  friend bool operator==(const TFirm& a, const TFirm& b);

 private:
  // Where a line's text is: bytes [at, at + size) of the file, or, with kOwned set in `at`,
  // owned_[at & ~kOwned].
  struct TSpan {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  static constexpr std::uint32_t kOwned = 0x80000000u;

  // Finds the lines up to line n.
  const TSpan& Span(int n) const;

  // The file's bytes. A line whose text drops CRs inside it has its text moved to the front of
  // its bytes in place, and the CRs after it, so that any copy finds the same text there.
  mutable TBytes file_;
  mutable std::vector<TSpan> spans_;       // of the lines found so far
  mutable std::size_t unread_ = 0;         // where the line after them starts in file_
  mutable std::deque<std::string> owned_;  // a deque: a line's text never moves
};

// The bytes of a firmware file, read as a load reads them: never created or changed, at most
// kMaxReadBytes (a larger file fails with code 223 "Fichier trop volumineux"), and a device or a
// pipe only until it has given `lines` lines. Raises EInOutError.
TBytes ReadFirmFile(const std::string& fileName,
                    std::size_t lines = static_cast<std::size_t>(TFirm::kLineCount));

// Reads the first 15432 lines of the named file into a new TFirm. At most kMaxReadBytes are
// read; a larger file fails with code 223 "Fichier trop volumineux". The file is never created
// or changed. Raises EInOutError. The program's held store is a std::optional<TFirm> (`Firm`)
// that is assigned only when a load succeeded, so a failed load leaves it as it was.
TFirm LoadFirm(const std::string& fileName);

// The bytes SaveFirm writes: the 15432 lines, each followed by CR LF.
std::string FirmToBytes(const TFirm& firm);

// Writes the 15432 lines, each followed by CR LF, atomically: on failure the named file is
// left byte for byte as it was. Raises EInOutError.
void SaveFirm(const TFirm& firm, const std::string& fileName);

}  // namespace vk
