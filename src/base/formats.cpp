/*
 * Answers every question about file formats by walking one constant table in order. Takes narrows
 * the rows to a content and a use, then the callers either match a name against the remaining
 * endings or join those rows into text for dialogs and messages. TypeNameOf is the exception: it
 * looks at the ending alone, whatever the content.
 */
#include "base/formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace vk {
namespace {

constexpr std::string_view kGzip = ".gz";
constexpr std::string_view kOtherType = "Fichier";

// Row order is visible to users, as filters and lists follow it. The three flags are gzipped, read
// and written, so PCF is only read and the C header only written. Each TFormat needs a row here.
constexpr std::array<TFormatRow, 9> kFormats{{
    {TFormat::Firmware, TContent::Firmware, "Firmware", {}, "Fichier HEX", ".hex", false, true, true},
    {TFormat::Bmp, TContent::Picture, "Bmp", {}, "Image BMP", ".bmp", false, true, true},
    {TFormat::Png, TContent::Picture, "Png", {}, "Image PNG", ".png", false, true, true},
    {TFormat::Table, TContent::Table, "Table", {}, {}, ".tbl", false, true, true},
    {TFormat::Bdf, TContent::Font, "Police BDF", {}, {}, ".bdf", true, true, true},
    {TFormat::Pcf, TContent::Font, "Police PCF", {}, {}, ".pcf", true, true, false},
    {TFormat::Psf, TContent::Font, "Police de console PSF", "Police de console PSF2", {}, ".psf",
     true, true, true},
    {TFormat::Unifont, TContent::Font, "Unifont", {}, {}, ".hex", true, true, true},
    {TFormat::CHeader, TContent::Font, "En-tête C", {}, {}, ".h", false, false, true},
}};

bool Takes(const TFormatRow& row, TContent content, TUse use) {
  return row.content == content && (use == TUse::Read ? row.read : row.written);
}

// "*.pcf *.pcf.gz" for a row read gzip'd too.
std::string Patterns(const TFormatRow& row, TUse use) {
  std::string patterns = "*" + std::string(row.ending);
  // Appending data() works because kGzip views a whole literal, which ends in a NUL.
  if (use == TUse::Read && row.gzipped) patterns += " *" + std::string(row.ending) + kGzip.data();
  return patterns;
}

}  // namespace

std::span<const TFormatRow> Formats() { return kFormats; }

const TFormatRow& RowOf(TFormat format) {
  // The result of the search is dereferenced unchecked, so a TFormat without a row would be
  // undefined behaviour.
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [format](const TFormatRow& row) { return row.format == format; });
}

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  // Without this test the subtraction below would wrap around for a name shorter than the suffix.
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string_view FileNamePart(std::string_view path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\");
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::optional<TFormat> FormatOf(std::string_view name, TContent content, TUse use) {
  for (const TFormatRow& row : kFormats) {
    if (!Takes(row, content, use)) continue;
    // Each row starts again from the full name, since ".gz" may be dropped only for a row that
    // allows it. Reading fonts, "A.PCF.GZ" is cut to "A.PCF" and gives Pcf; for writing nothing is
    // cut and the result is empty.
    std::string_view stem = name;
    if (use == TUse::Read && row.gzipped && EndsWithNoCase(stem, kGzip)) {
      stem.remove_suffix(kGzip.size());
    }
    if (EndsWithNoCase(stem, row.ending)) return row.format;
  }
  return std::nullopt;
}

std::string FilterText(TContent content, TUse use) {
  std::string filter;
  for (const TFormatRow& row : kFormats) {
    if (!Takes(row, content, use)) continue;
    if (!filter.empty()) filter += ";;";
    // Only PSF has a separate write label: it is listed as PSF when read and as PSF2 when written.
    const std::string_view label = use == TUse::Write && !row.writeLabel.empty() ? row.writeLabel
                                                                                  : row.label;
    filter += std::string(label) + " (" + Patterns(row, use) + ")";
  }
  return filter;
}

std::string PatternsText(TContent content, TUse use) {
  std::string patterns;
  for (const TFormatRow& row : kFormats) {
    if (!Takes(row, content, use)) continue;
    if (!patterns.empty()) patterns += ' ';
    patterns += Patterns(row, use);
  }
  return patterns;
}

std::string EndingsText(TContent content, TUse use) {
  std::vector<std::string_view> endings;
  bool gzipped = false;
  for (const TFormatRow& row : kFormats) {
    if (!Takes(row, content, use)) continue;
    endings.push_back(row.ending);
    gzipped = gzipped || (use == TUse::Read && row.gzipped);
  }
  std::string text;
  for (std::size_t i = 0; i < endings.size(); ++i) {
    // The last ending is joined with "ou" and the others with commas. Fonts to read give ".bdf,
    // .pcf, .psf ou .hex", then the ".gz" remark once for the whole list.
    if (i > 0) text += i + 1 == endings.size() ? " ou " : ", ";
    text += endings[i];
  }
  if (gzipped) text += ", suivi ou non de " + std::string(kGzip);
  return text;
}

std::string_view TypeNameOf(std::string_view name) {
  for (const TFormatRow& row : kFormats) {
    // Rows without a type name are skipped, so "a.hex" is always "Fichier HEX", even for a Unifont
    // font, and "a.bdf" falls through to "Fichier".
    if (!row.typeName.empty() && EndsWithNoCase(name, row.ending)) return row.typeName;
  }
  return kOtherType;
}

}  // namespace vk
