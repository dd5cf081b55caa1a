// The texts the strip document's outcomes are told with, in the window and on the command line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_texts.h"
#include "base/french.h"
#include "document/strip_document.h"
#include "strip/strip_codec.h"

namespace vk {

// An imported picture that is not 6768 x 16: the message box's text, shown as it is.
inline constexpr std::string_view kWrongPictureSizeText = "Taille de l'image incorrecte";

// Told once after an import whose picture holds other colours than pure black and white.
inline std::string SavedAsWhiteText(long points) {
  return std::to_string(points) + std::string(PluralOf(points,
                                                       " point ni noir ni blanc sera enregistré",
                                                       " points ni noirs ni blancs seront "
                                                       "enregistrés")) +
         " en blanc";
}

// Told once after an open, one line per kind, with the first line concerned: what a save of the
// firmware will not write back.
inline std::vector<std::string> SaveLossTexts(const TSaveLosses& losses) {
  std::vector<std::pair<int, std::string>> atLines;
  const auto at = [](int line) { return "Ligne " + std::to_string(line) + " : le texte après "; };
  if (losses.unheld.cutLine != 0) {
    atLines.emplace_back(losses.unheld.cutLine,
                         at(losses.unheld.cutLine) + "l'octet 26 ne sera pas enregistré.");
  }
  if (losses.longBandLine != 0) {
    atLines.emplace_back(losses.longBandLine, at(losses.longBandLine) +
                                                  "l'enregistrement de l'image ne sera pas "
                                                  "enregistré.");
  }
  std::sort(atLines.begin(), atLines.end());
  std::vector<std::string> texts;
  for (auto& [line, text] : atLines) texts.push_back(std::move(text));
  if (const std::size_t after = losses.unheld.linesAfterLast; after > 0) {
    const std::string last = std::to_string(TFirm::kLineCount);
    const auto n = static_cast<long long>(after);
    texts.push_back(CountText(n, "ligne") + " après la ligne " + last +
                    std::string(PluralOf(n, " ne sera pas enregistrée.",
                                         " ne seront pas enregistrées.")));
  }
  return texts;
}

// The band lines: "1380 à 1528, 1531 à 1804" with ", " between the runs.
inline std::string BandLinesText(std::string_view between) {
  std::string text;
  for (const TStripBand& band : StripBands) {
    if (!text.empty()) text += between;
    text += std::to_string(band.FirstLine) + " à " + std::to_string(LastLine(band));
  }
  return text;
}

// What a firmware file that cannot be decoded is, told before the decoder's own message: one
// with no Intel HEX record at all, or with fewer lines than a firmware. `name` as it is shown.
inline std::string NoRecordText(const std::string& name, int lines) {
  if (lines == 0) return "« " + name + " » est vide : ce n'est pas un firmware.";
  const std::string head = "« " + name + " » n'est pas un fichier Intel HEX : ";
  if (lines == 1) return head + "sa ligne n'est pas un enregistrement.";
  return head + "aucune de ses " + CountText(lines, "ligne") + " n'est un enregistrement.";
}
inline std::string FewLinesText(const std::string& name, int lines) {
  return "« " + name + " » a " + CountText(lines, "ligne") + " ; un firmware en a " +
         std::to_string(TFirm::kLineCount) + ".";
}

// The cells' numbers: "0 à 422".
inline std::string CellRangeText() { return "0 à " + std::to_string(kStripCells - 1); }

// "Aller à la cellule…": what it takes, and why an entry names no cell.
inline std::string CellEntryHintText() {
  return "Entrez un numéro de cellule (" + CellRangeText() + "), une ligne de l'image (" +
         BandLinesText(" ou ") + "), une adresse (0x…) ou un caractère (A, \"7\" ou U+00E9).";
}
inline std::string NotOneCharacterText(const std::string& text) {
  return "« " + text + " » n'est pas un seul caractère (ni U+… suivi de son code).";
}
inline std::string NoCellHasText(const std::string& character) {
  return "Aucune cellule n'a le caractère " + character + ".";
}
inline std::string NeitherCellNorLineText(const std::string& number) {
  return number + " n'est ni une cellule (" + CellRangeText() + ") ni une ligne de l'image (" +
         BandLinesText(", ") + ").";
}
inline std::string NotACellEntryText(const std::string& text) {
  return "\"" + text + "\" n'est ni un nombre, ni une adresse (0x…), ni un seul caractère.";
}
inline std::string AddressOutsideTheStripText(std::uint64_t address) {
  return "Aucun enregistrement de l'image ne contient l'adresse " + AddressText(address) + ".";
}
inline constexpr std::string_view kCellEntryNeedsFirmwareText =
    "Ouvrez d'abord un firmware : les adresses sont celles de ses enregistrements.";

// A firmware whose strip was looked for from the reference `reference` and not found.
inline std::string StripNotFoundText(std::string_view reference) {
  return "bande introuvable d'après \"" + VisiblePath(reference) + "\"";
}

}  // namespace vk
