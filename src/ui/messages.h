// The window's own texts. The core's messages come from base/messages.h and
// document/messages.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace vk::text {

inline constexpr char kCaption[] = "Vornakelpid... par Vusk";
inline constexpr char kApplicationTitle[] = "Vornakelpid";  // the boxes' caption

inline constexpr char kMenuFichier[] = "&Fichier";
inline constexpr char kOuvrirFirmware[] = "&Ouvrir Firmware";
inline constexpr char kExporterEnBmp[] = "&Exporter en Bmp";
inline constexpr char kImporterBmp[] = "&Importer Bmp";
inline constexpr char kSauverFirmware[] = "&Sauver Firmware";

inline constexpr char kMenuEdition[] = "&Édition";
inline constexpr char kAnnuler[] = "&Annuler";
inline constexpr char kRetablir[] = "&Rétablir";
inline constexpr char kGrilleDesCellules[] = "&Grille des cellules";

// Asked before closing or opening over changes not yet saved.
inline constexpr char kModifiedQuestion[] =
    "Le firmware a été modifié. Enregistrer les modifications ?";

// The view's tooltip: "Colonne 1234, rangée 5 — cellule 77, ligne 1457 (adresse 0x0800F9A0)".
inline std::string PointText(int column, int row, int cell, int line,
                             std::optional<std::uint32_t> address) {
  std::string text = "Colonne " + std::to_string(column) + ", rangée " + std::to_string(row) +
                     " — cellule " + std::to_string(cell) + ", ligne " + std::to_string(line);
  if (address) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", *address);
    text += std::string(" (adresse ") + hex + ")";
  }
  return text;
}

// The dialogs' filters, in Qt's form.
inline constexpr char kFirmwareFilter[] = "Firmware (*.hex)";
inline constexpr char kBmpFilter[] = "Bmp (*.bmp)";

// The file dialogs' type column, from the name alone.
struct TFileTypeTexts {
  const char* folder;
  const char* hexFile;
  const char* bmpFile;
  const char* other;
};
inline constexpr TFileTypeTexts kFileTypes{"Dossier", "Fichier HEX", "Image BMP", "Fichier"};

// Told on standard error when no display can be opened, before the program ends with status 1.
inline constexpr char kNoDisplayVariable[] = "ni DISPLAY ni WAYLAND_DISPLAY";
inline std::string DisplayNotAnsweringText(const std::string& display) {
  return "l'affichage " + display + " ne répond pas";
}
inline std::string NoDisplayText(const std::string& reason, const std::string& companion) {
  return "Pas d'affichage graphique utilisable (" + reason +
         ") : la fenêtre ne peut pas s'ouvrir ; sans affichage, utilisez " + companion +
         " (voir son --help).\n";
}

inline constexpr char kNoTranslation[] =
    "vornakelpid : traduction française de Qt introuvable (paquet qt6-translations-l10n), les "
    "dialogues de Qt resteront en anglais.\n";

}  // namespace vk::text
