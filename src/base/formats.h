// Every kind of file the program reads or writes, in one table: what it holds, the ending of its
// names (in any case), its label in a file dialog's filter and its type in a folder's listing,
// and whether the program reads it, writes it, or both. The window's filters, the companion's
// usage, help and refusals, and every choice made by a file's name come from it; each codec is
// chosen by the format.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vk {

enum class TFormat { Firmware, Bmp, Png, Table, Bdf, Pcf, Psf, Unifont, CHeader };

// What a file holds: a file of one content is never taken for one of another, though a name may
// fit both (a firmware and a Unifont font both end in ".hex").
enum class TContent { Firmware, Picture, Table, Font };

// Whether a file is read or written.
enum class TUse { Read, Write };

struct TFormatRow {
  TFormat format;
  TContent content;
  std::string_view label;       // in a dialog's filter, "Bmp" as "Bmp (*.bmp)"
  std::string_view writeLabel;  // the filter's label where it is written, if another
  std::string_view typeName;    // in the file dialogs' type column; none: "Fichier"
  std::string_view ending;      // ".bmp"
  bool gzipped;                 // read also with ".gz" after the ending
  bool read;
  bool written;
};

// The table, firmware first: a name fits the first row whose ending it has.
std::span<const TFormatRow> Formats();
const TFormatRow& RowOf(TFormat format);

// Whether `name` ends with `suffix`, given in lower case, in any case.
bool EndsWithNoCase(std::string_view name, std::string_view suffix);

// A path's last part, its file's name: what follows its last '/' (or '\' on Windows).
std::string_view FileNamePart(std::string_view path);

// The format of a file of `content` named `name` that is read or written (`use`), by its ending;
// none for a name with none of theirs.
std::optional<TFormat> FormatOf(std::string_view name, TContent content, TUse use);

// The formats of `content` read or written, as a dialog's filter in Qt's form, ";;" between
// them: "Bmp (*.bmp);;Png (*.png)".
std::string FilterText(TContent content, TUse use);
// Their names' patterns: "*.bdf *.bdf.gz *.pcf *.pcf.gz".
std::string PatternsText(TContent content, TUse use);
// Their endings, as messages and help list them: ".bdf, .psf, .hex ou .h", with ", suivi ou non
// de .gz" where a gzip'd file is read too.
std::string EndingsText(TContent content, TUse use);

// The type a folder's listing shows for the file `name`: "Fichier HEX", "Image BMP", "Image
// PNG", or else "Fichier".
std::string_view TypeNameOf(std::string_view name);

}  // namespace vk
