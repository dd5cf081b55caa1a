/*
 * Collects a text and its font while a picture of the result follows the fields. The constructor
 * fills the fields before it connects their signals, so the starting values cause no redraw, and
 * its closing Refresh draws the first picture. Refresh takes one snapshot through Answers, hands
 * RenderText's bitmap to the preview widget and enables OK. The preview resizes itself to each
 * bitmap inside a scroll area and paints just the exposed columns.
 */
#include "text_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "french_text.h"
#include "strip/strip_codec.h"
#include "text_dialog_texts.h"
#include "widgets/device_pixels.h"

namespace vk {

// RenderText's picture, each pixel a square of whole device pixels, zoom x zoom at 100 %; only the
// part on the screen is painted, so that a strip-wide text at 32x costs no more than a short one.
class TTextPicture : public QFrame {
 public:
  // A zoom below 1 counts as 1: paintEvent divides by the pitch made from it.
  TTextPicture(int zoom, QWidget* parent) : QFrame(parent), zoom_(std::max(1, zoom)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Even an empty picture fixes the widget's height, which the dialog reads for its scroll area
    // before the first Refresh.
    SetPicture(TBitmap(0, kStripHeight), false);
  }

  // A letter a cell: the cells' edges drawn over the picture.
  void SetPicture(TBitmap picture, bool cellEdges) {
    picture_ = std::move(picture);
    cellEdges_ = cellEdges;
    const int frame = 2 * frameWidth();
    const qreal scale = devicePixelRatioF();
    const int pitch = DeviceZoom(zoom_, scale);
    // The pitch is in device pixels, the widget's size in logical ones. At zoom 4 and scale 1, 100
    // columns take 400 pixels, 402 with the frame's two sides.
    setFixedSize(LogicalCeil(picture_.Width() * pitch, scale) + frame,
                 LogicalCeil(kStripHeight * pitch, scale) + frame);
    setVisible(!picture_.Empty());  // no frame around nothing
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);
    const QRect inside = contentsRect();
    const QRect exposed = event->rect() & inside;
    if (exposed.isEmpty()) return;
    QPainter painter(this);
    painter.fillRect(exposed, Qt::white);
    // Each pixel a square of whole device pixels, from the device pixel nearest the inside's
    // corner.
    const qreal scale = devicePixelRatioF();
    const int pitch = DeviceZoom(zoom_, scale);
    // From here on the painter counts in device pixels, so the white fill, given in logical ones,
    // has to come before.
    DrawInDevicePixels(painter, scale);
    const QPoint origin(qRound(inside.left() * scale), qRound(inside.top() * scale));
    const QRect shown = LogicalToDevice(exposed, scale);
    // The columns to draw, `end` excluded; right() is the last pixel inside, hence the + 1. With
    // the origin at 1, a pitch of 4 and pixels 9 to 20 exposed, first is 8 / 4 = 2 and end is 19 /
    // 4 + 1 = 5.
    const int first = std::max(0, (shown.left() - origin.x()) / pitch);
    const int end = std::min(picture_.Width(), (shown.right() - origin.x()) / pitch + 1);
    for (int y = 0; y < picture_.Height(); ++y) {
      const TColor* row = picture_.Row(y);
      // Neighbouring black pixels go out as one rectangle; both branches move x on, so the loop
      // header has no step.
      for (int x = first; x < end;) {
        if (row[x] != kBlack) {
          ++x;
          continue;
        }
        const int run = x;
        while (x < end && row[x] == kBlack) ++x;
        painter.fillRect(origin.x() + run * pitch, origin.y() + y * pitch, (x - run) * pitch, pitch,
                         Qt::black);
      }
    }
    if (cellEdges_) {
      // The view's cell grid, between the cells.
      painter.setPen(QColor::fromRgb(kCellEdgeColour));
      // Starting at cell 1 and stopping short of the width leaves the picture's outer edges
      // without a line, so a single cell gets none.
      for (int cell = 1; FirstColumnOfCell(cell) < picture_.Width(); ++cell) {
        const int x = origin.x() + FirstColumnOfCell(cell) * pitch;
        painter.drawLine(x, origin.y(), x, origin.y() + kStripHeight * pitch - 1);
      }
    }
  }

 private:
  static constexpr QRgb kCellEdgeColour = 0xFF3C78D8u;
  int zoom_;
  TBitmap picture_;
  bool cellEdges_ = false;
};

namespace {

QString Text(const char* utf8) { return FrenchShown(QString::fromUtf8(utf8)); }

}  // namespace

TTextDialog::TTextDialog(const TTextRequest& start, int zoom, QWidget* parent, bool fillCells)
    : QDialog(parent),
      TextEdit(new QLineEdit(start.text, this)),
      FontBox(new QFontComboBox(this)),
      SizeBox(new QSpinBox(this)),
      BoldBox(new QCheckBox(Text(text::kBold), this)),
      LetterPerCellBox(new QCheckBox(Text(text::kLetterPerCell), this)),
      Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      preview_(new TTextPicture(zoom, this)) {
  setWindowTitle(Text(fillCells ? text::kFillFromFontTitle : text::kInsertTextTitle));
  if (fillCells) {
    TextEdit->setReadOnly(true);
    // Disabling the box does not tick it: its state still comes from start.letterPerCell.
    LetterPerCellBox->setEnabled(false);
  }
  Preview = preview_;
  FontBox->setCurrentFont(start.family.isEmpty() ? QFont() : QFont(start.family));
  SizeBox->setRange(kTextPixelSizeMin, kTextPixelSizeMax);
  // The box brings a size outside its range to the nearest end: 2 becomes 4, 100 becomes 64.
  SizeBox->setValue(start.pixelSize);
  BoldBox->setChecked(start.bold);
  LetterPerCellBox->setChecked(start.letterPerCell);
  Buttons->button(QDialogButtonBox::Ok)->setText(Text(text::kOk));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Text(text::kCancel));

  auto* fields = new QFormLayout;
  fields->addRow(Text(fillCells ? text::kCharactersLabel : text::kTextLabel), TextEdit);
  fields->addRow(Text(text::kFontLabel), FontBox);
  fields->addRow(Text(text::kSizeLabel), SizeBox);
  fields->addRow(BoldBox);
  fields->addRow(LetterPerCellBox);

  // The preview scrolls sideways when wider than the dialog; its height never changes.
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  scroller->setWidget(preview_);
  // The scroll bar's height is reserved from the start, so its appearance under a wide text hides
  // no row.
  scroller->setFixedHeight(preview_->height() +
                           scroller->horizontalScrollBar()->sizeHint().height());
  // Room for a text of kShownLetters letters at the view's zoom, as far as the screen holds.
  QFont font = FontBox->currentFont();
  font.setPixelSize(start.pixelSize);
  const int letter = start.letterPerCell ? kCellWidth : QFontMetrics(font).averageCharWidth();
  // With letters averaging 8 pixels at zoom 4, 30 * 8 * 4 = 960; a screen 1000 wide caps that at
  // 900. Without a screen there is no cap.
  int room = kShownLetters * letter * std::max(1, zoom);
  if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
    room = std::min(room, screen->availableGeometry().width() * 9 / 10);
  }
  scroller->setMinimumWidth(room);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(new QLabel(Text(text::kPreviewLabel), this));
  layout->addWidget(scroller);
  layout->addWidget(Buttons);

  connect(TextEdit, &QLineEdit::textChanged, this, &TTextDialog::Refresh);
  connect(FontBox, &QFontComboBox::currentFontChanged, this, &TTextDialog::Refresh);
  connect(SizeBox, &QSpinBox::valueChanged, this, &TTextDialog::Refresh);
  connect(BoldBox, &QCheckBox::toggled, this, &TTextDialog::Refresh);
  connect(LetterPerCellBox, &QCheckBox::toggled, this, &TTextDialog::Refresh);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Typing replaces the last text.
  TextEdit->selectAll();
  if (fillCells) {
    FontBox->setFocus();
  } else {
    TextEdit->setFocus();
  }
  Refresh();
}

TTextRequest TTextDialog::Answers() const {
  // Values go in by position, so their order must match TTextRequest's.
  return {TextEdit->text(), FontBox->currentFont().family(), SizeBox->value(), BoldBox->isChecked(),
          LetterPerCellBox->isChecked()};
}

void TTextDialog::Refresh() {
  const TTextRequest answers = Answers();
  preview_->SetPicture(RenderText(answers), answers.letterPerCell);
  // Spaces alone count as a text, so OK is enabled though the preview is blank.
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(!answers.text.isEmpty());
}

}  // namespace vk
