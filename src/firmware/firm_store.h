// The firmware held as the 15432 text lines of its Intel HEX file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk {

// Exactly 15432 lines, addressed 1..15432, each the bytes of that line without its line end.
class TFirm {
 public:
  static constexpr int kLineCount = 15432;

  TFirm() : lines_(kLineCount) {}

  // Line n, 1 <= n <= kLineCount.
  const std::string& Line(int n) const { return lines_.at(static_cast<std::size_t>(n - 1)); }
  std::string& Line(int n) { return lines_.at(static_cast<std::size_t>(n - 1)); }
  void SetLine(int n, std::string text) { Line(n) = std::move(text); }

  friend bool operator==(const TFirm&, const TFirm&) = default;

 private:
  std::vector<std::string> lines_;
};

// Reads the first 15432 lines of the named file into a new TFirm. LF ends a line; every CR is
// dropped; a byte 26 ends the text of its line; missing lines are empty. The file is never
// created or changed. Raises EInOutError. The program's held store is a std::optional<TFirm>
// (`Firm`) that is assigned only when a load succeeded, so a failed load leaves it as it was.
TFirm LoadFirm(const std::string& fileName);

// The lines of a firmware file's bytes, read by the rules of LoadFirm.
TFirm FirmFromBytes(std::string_view bytes);

// The bytes SaveFirm writes: the 15432 lines, each followed by CR LF.
std::string FirmToBytes(const TFirm& firm);

// Writes the 15432 lines, each followed by CR LF, atomically: on failure the named file is
// left byte for byte as it was. Raises EInOutError.
void SaveFirm(const TFirm& firm, const std::string& fileName);

}  // namespace vk
