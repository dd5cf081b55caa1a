// The dialog of "Insérer du texte…": the text, its font, and a preview at the window's zoom.
#pragma once

#include <QDialog>

#include "text_render.h"

class QCheckBox;
class QDialogButtonBox;
class QFontComboBox;
class QFrame;
class QLineEdit;
class QSpinBox;

namespace vk {

// The sizes offered, in pixels.
inline constexpr int kTextPixelSizeMin = 4;
inline constexpr int kTextPixelSizeMax = 64;

class TTextPicture;

// The fields, a preview of RenderText's picture that follows them, and OK (only with a text) and
// "Annuler".
class TTextDialog : public QDialog {
 public:
  // The fields hold `start`; the preview shows each strip pixel as a `zoom` x `zoom` square, and
  // opens wide enough for a text of kShownLetters letters, as far as the screen holds. With
  // `fillCells` it asks only for the font with which every cell is drawn again from its
  // character: the text (the table's characters) cannot be changed, and a letter a cell it is.
  TTextDialog(const TTextRequest& start, int zoom, QWidget* parent = nullptr,
              bool fillCells = false);
  static constexpr int kShownLetters = 30;

  // What the fields hold now; the family is the one the font box shows.
  TTextRequest Answers() const;

  QLineEdit* TextEdit;
  QFontComboBox* FontBox;
  QSpinBox* SizeBox;
  QCheckBox* BoldBox;
  QCheckBox* LetterPerCellBox;
  QFrame* Preview;  // the picture, black on white, inside a one-pixel frame
  QDialogButtonBox* Buttons;

 private:
  // Draws the preview again and enables OK from the fields.
  void Refresh();

  TTextPicture* preview_;
};

}  // namespace vk
