// "Aperçu du texte": a line the user types a sentence in, and under it the sentence drawn with
// the strip's own cells, each character through the character table, cell after cell at the
// view's zoom. A line break starts another row, and a row too long for the width goes on in
// the next one, up to the rows the screen has room for. A character that no cell has shows as a hatched box. It follows every change of
// the strip and of the table at once; a click on a drawn letter asks for its cell.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <vector>

#include "document/cell_characters.h"
#include "document/strip_document.h"
#include "strip/strip_codec.h"

class QMouseEvent;
class QPaintEvent;

namespace vk {

class TTextPreview : public QWidget, private TDocumentListener, private TCharactersListener {
  Q_OBJECT

 public:
  // At most this many rows are drawn; the rest of a long text is left out.
  static constexpr int kMostRows = 4;
  static constexpr int kMargin = 4;  // around the rows, and between them

  // `document` and `characters` must outlive the preview.
  TTextPreview(const TStripDocument& document, const TCellCharacters& characters,
               QWidget* parent = nullptr);
  ~TTextPreview() override;

  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // At most `rows` rows (1 to kMostRows) are drawn: where the screen has room for fewer.
  void SetMostRows(int rows);
  // The rows the text asks for, at most kMostRows, whatever SetMostRows allows.
  int TextRows() const { return textRows_; }
  // The drawing's height for `rows` rows of letters at `zoom` on the preview's screen.
  int DrawingHeight(int zoom, int rows) const {
    return kMargin + rows * (LetterSide(zoom) + kMargin);
  }
  // A letter's side in logical pixels at `zoom`: 16 squares of whole device pixels, at any scale
  // of the screen.
  int LetterSide(int zoom) const;
  QPlainTextEdit& Entry() const { return *entry_; }

  // A drawn character: its cell (-1 for none) and its square on the drawing.
  struct TBox {
    char32_t codePoint;
    int cell;
    QRect rect;
  };
  // The characters drawn, row after row.
  const std::vector<TBox>& Boxes() const { return boxes_; }
  // The characters of the whole text that no cell has (blanks and line breaks aside).
  int Missing() const { return missing_; }
  // The drawing under the entry, where the boxes are.
  QWidget& Drawing() const;

 Q_SIGNALS:
  // A click on a drawn letter.
  void CellClicked(int cell);
  // The count of characters without a cell changed.
  void MissingChanged(int missing);
  // The drawing took another number of rows: the preview is `change` pixels higher.
  void HeightChanged(int change);

 private:
  class TDrawing;
  friend class TDrawing;

  void DocumentChanged(const TDocumentChange& change) override;
  void CharactersChanged(const TCharactersChange& change) override;
  // Lays the text out again at the drawing's width, and draws it.
  void Relayout();
  void Paint(QPaintEvent* event);
  void Pressed(QMouseEvent* event);
  qreal Scale() const;

  const TStripDocument& document_;
  const TCellCharacters& characters_;
  QPlainTextEdit* const entry_;
  TDrawing* const drawing_;
  int zoom_;
  qreal scale_ = 1;  // the scale the boxes were laid out at
  int mostRows_ = kMostRows;
  int textRows_ = 1;
  std::vector<TBox> boxes_;
  int missing_ = 0;
  // The cells drawn, one mark a cell: whether a change of the strip shows.
  std::vector<bool> drawn_;
};

}  // namespace vk
