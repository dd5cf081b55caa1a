// The window's own texts. The core's messages come from base/error_texts.h and
// document/document_texts.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/french.h"
#include "document/document_texts.h"
#include "strip/strip_codec.h"

namespace vk::text {

inline constexpr char kCaption[] = "Vornakelpid... par Vusk";
inline constexpr char kApplicationTitle[] = "Vornakelpid";  // the boxes' caption

inline constexpr char kMenuFichier[] = "&Fichier";
inline constexpr char kOuvrirFirmware[] = "&Ouvrir Firmware";
inline constexpr char kExporterEnBmp[] = "&Exporter en Bmp";
inline constexpr char kImporterBmp[] = "&Importer Bmp";
inline constexpr char kSauverFirmware[] = "&Sauver Firmware";

// After the described items, a separator, then these: the access letters E and Q of the
// described ones are taken.
inline constexpr char kEnregistrer[] = "E&nregistrer";
inline constexpr char kQuitter[] = "&Quitter";

// The character table and fonts, after the firmware's items.
inline constexpr char kChercherBande[] = "Chercher la &bande…";
// The offer after a firmware refused in the known lines.
inline constexpr char kLocateQuestion[] =
    "Si c'est une autre version du firmware, sa bande est peut-être ailleurs : elle peut être "
    "cherchée d'après un firmware dont elle est connue.";
inline constexpr char kLocateLikeOther[] = "Chercher la bande d'après un autre firmware…";
inline constexpr char kLocateByEye[] = "Chercher la bande à l'œil…";
inline constexpr char kOpenAsIs[] = "Ouvrir tel quel";
// The title of the file dialog that asks for the reference.
inline constexpr char kReferenceTitle[] = "Firmware dont la bande est connue";
// The dialog that shows the data as the strip from an address.
inline constexpr char kByEyeTitle[] = "Chercher la bande à l'œil";
inline constexpr char kByEyeHelp[] =
    "Les données du firmware sont dessinées comme la bande à partir de l'adresse choisie. "
    "Faites défiler l'adresse jusqu'à ce que les caractères apparaissent nettement, le début "
    "de la première cellule contre la grille.";
inline constexpr char kFirstRunLabel[] = "&Cellules 0 à 148, à partir de :";
inline constexpr char kSecondRunLabel[] = "C&ellules 149 à 422, à partir de :";
inline constexpr char kUseAddress[] = "&Utiliser cette adresse";
inline constexpr char kPageBack[] = "− page";
inline constexpr char kPageOn[] = "+ page";
// An address the by-eye dialog cannot read.
inline std::string BadAddressText(const std::string& quoted) {
  return "Adresse incorrecte : " + quoted + " (attendu : 0x0800F150)";
}
// Carrying edits from another firmware.
inline constexpr char kReporter[] = "&Reporter les modifications d'un autre firmware…";
inline constexpr char kEditedTitle[] = "Firmware modifié";
inline constexpr char kOriginalTitle[] = "Firmware d'origine, avant les modifications";
inline constexpr char kNothingToCarry[] = "Aucune cellule ne diffère entre ces deux firmwares.";
// The status bar's note after edits are carried: the cells taken, then those changed here as well,
// which stay as they are (the first few named).
inline std::string CarriedText(int taken, const std::vector<int>& conflicts) {
  std::string text = "Modifications reportées : " + CountText(taken, "cellule");
  if (conflicts.empty()) return text;
  const bool one = conflicts.size() == 1;
  text += " ; " + std::to_string(conflicts.size()) + (one ? " changée" : " changées") +
          " ici aussi, " + (one ? "gardée" : "gardées") + " : ";
  constexpr std::size_t kNamed = 8;
  for (std::size_t i = 0; i < conflicts.size() && i < kNamed; ++i) {
    text += (i > 0 ? ", " : "") + std::to_string(conflicts[i]);
  }
  if (conflicts.size() > kNamed) text += "…";
  return text;
}
// The status bar's note of where the strip was found.
inline std::string StripPlaceText(std::uint32_t first, std::uint32_t second) {
  return "bande à " + AddressText(first) + " et " + AddressText(second);
}
inline constexpr char kOuvrirTable[] = "Ouvrir une &table de caractères…";
inline constexpr char kEnregistrerTable[] = "Enre&gistrer la table de caractères…";
inline constexpr char kExporterPolice[] = "Exporter une &police…";
inline constexpr char kImporterPolice[] = "Importer une po&lice…";
inline constexpr char kRemplirPolice[] = "Remplir depuis une police du s&ystème…";
inline constexpr char kCaractereCellule[] = "Caractère de la cell&ule…";
inline constexpr char kCaracteresDesCellules[] = "Caractères des cell&ules";
inline constexpr char kApercuDuTexte[] = "Aperçu du te&xte";

inline constexpr char kExportFontTitle[] = "Exporter une police";
inline constexpr char kImportFontTitle[] = "Importer une police";
inline constexpr char kAscentLabel[] = "&Hauteur au-dessus de la ligne de base (points) :";
inline constexpr char kAscentHint[] =
    "Les rangées de la cellule au-dessus de la ligne de base ; les autres descendent sous elle.";
inline constexpr char kCharacterTitle[] = "Caractère de la cellule";
inline std::string CharacterPromptText(int cell) {
  return "Caractère de la cellule " + std::to_string(cell) +
         " (un caractère, ou U+00E9 ; vide : aucun) :";
}
inline constexpr char kTableModifiedQuestion[] =
    "La table de caractères a été modifiée. Enregistrer les modifications ?";
// Before the window closes over changes to both.
inline constexpr char kBothModifiedQuestion[] =
    "Le firmware et la table de caractères ont été modifiés. Enregistrer les modifications ?";
inline std::string TableOpenedText(const std::string& name, int count) {
  return "Table " + name + " : " + CountText(count, "caractère");
}
inline std::string TableSavedText(const std::string& name) { return "Table enregistrée : " + name; }
inline std::string FontExportedText(const std::string& name, int glyphs) {
  return "Police " + name + " : " + CountText(glyphs, "glyphe");
}
inline std::string CellsFilledText(int cells) {
  return "Remplies depuis la police : " + CountText(cells, "cellule");
}
inline constexpr char kNoCharacterToFill[] =
    "Aucune cellule n'a de caractère : ouvrez d'abord une table de caractères.";
// The characters of the preview that no cell has, in the status bar.
inline std::string MissingCharactersText(int missing) {
  return CountText(missing, "caractère") + " sans cellule";
}

// After the described items and a separator.
inline constexpr char kModifierEditeur[] = "&Modifier dans un éditeur d'images";

// What comes back from the editor, in the status bar.
inline std::string EditorTakenText(long points) {
  return "Image reprise de l'éditeur (" + CountText(points, "point") +
         std::string(PluralOf(points, " changé)", " changés)"));
}
inline std::string EditorNotTakenText(const std::string& reason) {
  return "Image de l'éditeur non reprise : " + reason;
}
inline std::string EditorOpenedText(const std::string& path) {
  return "Modifiée dans l'éditeur d'images : " + path;
}
inline std::string NoEditorText(const std::string& path) {
  return "Aucun éditeur d'images n'a pu être ouvert ; l'image à modifier est " + path;
}
inline std::string NoPngEditorText(const std::string& path) {
  return "Aucun programme n'est associé aux images PNG ; ouvrez vous-même l'image à modifier, " +
         path;
}
inline constexpr char kEditorNoChange[] = "Image reprise de l'éditeur : aucun point changé";

// Every access letter is one that any keyboard types: a letter without accent, once in its menu.
inline constexpr char kMenuEdition[] = "É&dition";
inline constexpr char kAnnuler[] = "&Annuler";
inline constexpr char kRetablir[] = "&Rétablir";
inline constexpr char kGrilleDesCellules[] = "&Grille des cellules";

inline constexpr char kCouper[] = "Cou&per";
inline constexpr char kCopier[] = "&Copier";
inline constexpr char kColler[] = "Co&ller";
inline constexpr char kEffacer[] = "&Effacer";
inline constexpr char kInverser[] = "&Inverser";
inline constexpr char kRetournerH[] = "Retourner &horizontalement";
inline constexpr char kRetournerV[] = "Retourner &verticalement";
inline constexpr char kDecaler[] = "&Décaler";
inline constexpr char kDecalerGauche[] = "À &gauche";
inline constexpr char kDecalerDroite[] = "À &droite";
inline constexpr char kDecalerHaut[] = "Vers le &haut";
inline constexpr char kDecalerBas[] = "Vers le &bas";
inline constexpr char kSelectionnerCellules[] = "Sélectionner les cellules a&ffichées";
inline constexpr char kDeselectionner[] = "Désélectio&nner";
inline constexpr char kPoserPiece[] = "P&oser la pièce";
inline constexpr char kCollageTransparent[] = "Collage tran&sparent";
inline constexpr char kInsererTexte[] = "Insérer du &texte…";

inline constexpr char kMenuOutils[] = "&Outils";
// The tools' captions and what their buttons do stand in their table (tools/tools.cpp).

// The tool bar's colours of the two buttons.
inline constexpr char kLeftButton[] = "Gauche";
inline constexpr char kRightButton[] = "Droit";
inline constexpr char kToolBarTitle[] = "Outils";

inline constexpr char kMenuAffichage[] = "&Affichage";
inline constexpr char kZoomAvant[] = "&Zoom avant";
inline constexpr char kZoomArriere[] = "Zoom a&rrière";
inline constexpr char kTailleNormale[] = "&Taille normale (5x)";
inline constexpr char kApercuDesCellules[] = "&Aperçu des cellules";
inline constexpr char kGrilleDesPoints[] = "&Grille des points";
inline constexpr char kBarreDOutils[] = "&Barre d'outils";
inline constexpr char kAllerALaCellule[] = "A&ller à la cellule…";
inline constexpr char kCellulePrecedente[] = "Cellule &précédente";
inline constexpr char kCelluleSuivante[] = "Cellule &suivante";
inline constexpr char kPagePrecedente[] = "Page pré&cédente";
inline constexpr char kPageSuivante[] = "Page suiva&nte";

inline constexpr char kComparer[] = "Co&mparer avec un firmware…";
inline constexpr char kDifferenceSuivante[] = "Différence sui&vante";
inline constexpr char kDifferencePrecedente[] = "Différence précé&dente";
inline constexpr char kReprendreCellule[] = "Repr&endre la cellule de l'autre firmware";
inline constexpr char kArreterComparaison[] = "Arrêter la c&omparaison";

// What a comparison finds, in the status bar, counted as vornakelpid-cli diff counts.
// The lines are left out where they were not compared (firmwares of other layouts).
inline std::string ComparisonText(std::size_t cells, std::optional<std::size_t> otherLines) {
  std::string text = "Différences : " + CountText(static_cast<long long>(cells), "cellule");
  if (otherLines) {
    text += ", " + CountText(static_cast<long long>(*otherLines), "ligne") + " hors de l'image";
  }
  return text;
}
inline constexpr char kNoDifference[] = "Aucune cellule ne diffère de l'autre firmware.";

// The dialog of "Aller à la cellule…".
inline constexpr char kGoToTitle[] = "Aller à la cellule";
inline std::string GoToPromptText() {
  return "Numéro de cellule (" + CellRangeText() +
         "), ligne de l'image, adresse (0x…) ou caractère (A, \"7\", U+00E9) :";
}

// Asked before closing or opening over changes not yet saved.
inline constexpr char kModifiedQuestion[] =
    "Le firmware a été modifié. Enregistrer les modifications ?";
// After a save in place that failed: the error, then this offer.
inline constexpr char kSaveElsewhereQuestion[] = "Enregistrer le firmware sous un autre nom ?";
inline constexpr char kSaveElsewhere[] = "Enregistrer &sous…";

// Where the mouse is, in the status bar: "Colonne 1234, rangée 5 — cellule 77, ligne 1457,
// adresse 0x0800F6F0"; the address where the record's can be read.
// The cell's character, where it has one, after its number: "cellule 33 « A »".
inline std::string PointText(int column, int row, int cell, int line,
                             std::optional<std::uint32_t> address,
                             const std::string& character = {}) {
  std::string text = "Colonne " + std::to_string(column) + ", rangée " + std::to_string(row) +
                     " — cellule " + std::to_string(cell) +
                     (character.empty() ? "" : " " + character) + ", ligne " + std::to_string(line);
  if (address) text += ", adresse " + AddressText(*address);
  return text;
}

// The status bar before any open.
inline constexpr char kStartHint[] =
    "Fichier › Ouvrir Firmware…, ou déposez un fichier .hex sur la fenêtre";
// The zoom as the user sees it: a strip pixel's side in the screen's logical pixels, whole at
// 100 % and 200 %, with a tenth at other scales (5,3x for 8 device pixels at 150 %).
inline std::string ZoomText(double zoom) {
  const long tenths = std::lround(zoom * 10);
  std::string text = "Zoom " + std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
  return text + "x";
}
inline constexpr char kModifiedMark[] = " — modifié";
inline constexpr char kModified[] = "modifié";  // the mark alone, where the name has no room

// What copy and paste did, in the status bar.
inline std::string SizeText(int width, int height) {
  return std::to_string(width) + " × " + std::to_string(height) + " points";
}
inline std::string CopiedText(int width, int height) {
  return "Copié : " + SizeText(width, height);
}
inline std::string FloatingText(const char* what, int width, int height) {
  return std::string(what) + " : " + SizeText(width, height) +
         " — flèches pour déplacer, Entrée pour poser, Échap pour abandonner";
}
inline constexpr char kPasted[] = "Collé";
inline constexpr char kTextPiece[] = "Texte";
inline constexpr char kNoPictureOnClipboard[] = "Le presse-papiers ne contient pas d'image.";

// Given on the command line beside the firmware: only the first file opens.
inline constexpr char kOneFileOnly[] =
    "vornakelpid : un seul firmware à la fois ; les fichiers après le premier sont ignorés.\n";

// The font import's first filter, before each format's (base/formats): every font it reads.
inline constexpr char kAllFonts[] = "Polices";
// The file dialogs' type column for a folder; a file's is its format's (base/formats).
inline constexpr char kFolderType[] = "Dossier";

// Told on standard error when no display can be opened, before the program ends with status 1.
inline constexpr char kNoDisplayVariable[] = "ni DISPLAY ni WAYLAND_DISPLAY";
inline std::string XServerNotAnsweringText(const std::string& display) {
  return "le serveur X " + display + " ne répond pas";
}
inline std::string WaylandNotAnsweringText(const std::string& display) {
  return "l'affichage Wayland " + display + " ne répond pas";
}
inline std::string NoDisplayText(const std::string& reason, const std::string& companion) {
  return "Pas d'affichage graphique utilisable (" + reason +
         ") : la fenêtre ne peut pas s'ouvrir ; sans affichage, utilisez " + companion +
         " (voir son --help).\n";
}

#ifdef _WIN32
// Qt's translation is built into the Windows program.
inline constexpr char kNoTranslation[] =
    "vornakelpid : traduction française de Qt introuvable, les dialogues de Qt resteront en "
    "anglais.\n";
#else
inline constexpr char kNoTranslation[] =
    "vornakelpid : traduction française de Qt introuvable (paquet qt6-translations-l10n), les "
    "dialogues de Qt resteront en anglais.\n";
#endif

}  // namespace vk::text
