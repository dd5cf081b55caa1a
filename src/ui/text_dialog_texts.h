// The texts of the "Insérer du texte" dialog.
#pragma once

namespace vk::text {

inline constexpr char kInsertTextTitle[] = "Insérer du texte";
// An & makes the next letter the Alt shortcut. Those shown together must differ: T, P, A, G and C
// here. kCharactersLabel, which takes this label's place when filling cells, has none.
inline constexpr char kTextLabel[] = "&Texte :";
inline constexpr char kFillFromFontTitle[] = "Remplir depuis une police du système";
inline constexpr char kCharactersLabel[] = "Caractères :";
inline constexpr char kFontLabel[] = "&Police :";
inline constexpr char kSizeLabel[] = "T&aille (pixels) :";
inline constexpr char kBold[] = "&Gras";
inline constexpr char kLetterPerCell[] = "une lettre par &cellule";
inline constexpr char kPreviewLabel[] = "Aperçu :";
inline constexpr char kOk[] = "OK";
inline constexpr char kCancel[] = "Annuler";

}  // namespace vk::text
