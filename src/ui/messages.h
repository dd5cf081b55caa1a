// The window's own texts. The core's messages come from base/messages.h and
// document/messages.h.
#pragma once

namespace vk::text {

inline constexpr char kCaption[] = "Vornakelpid... par Vusk";
inline constexpr char kApplicationTitle[] = "Vornakelpid";  // the boxes' caption

inline constexpr char kMenuFichier[] = "&Fichier";
inline constexpr char kOuvrirFirmware[] = "&Ouvrir Firmware";
inline constexpr char kExporterEnBmp[] = "&Exporter en Bmp";
inline constexpr char kImporterBmp[] = "&Importer Bmp";
inline constexpr char kSauverFirmware[] = "&Sauver Firmware";

// The dialogs' filters, in Qt's form.
inline constexpr char kFirmwareFilter[] = "Firmware (*.hex)";
inline constexpr char kBmpFilter[] = "Bmp (*.bmp)";

// The file dialogs' type column, from the name alone.
inline constexpr char kFolderType[] = "Dossier";
inline constexpr char kHexFileType[] = "Fichier HEX";
inline constexpr char kBmpFileType[] = "Image BMP";
inline constexpr char kFileType[] = "Fichier";

inline constexpr char kNoTranslation[] =
    "vornakelpid : traduction française de Qt introuvable (paquet qt6-translations-l10n), les "
    "dialogues de Qt resteront en anglais.\n";

}  // namespace vk::text
