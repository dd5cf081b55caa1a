#include "text_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "strip/strip_codec.h"
#include "text_messages.h"

namespace vk {

// RenderText's picture, each pixel a zoom x zoom square; only the part on the screen is painted,
// so that a strip-wide text at 32x costs no more than a short one.
class TTextPreview : public QFrame {
 public:
  TTextPreview(int zoom, QWidget* parent) : QFrame(parent), zoom_(std::max(1, zoom)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    SetPicture(TBitmap(0, kStripHeight));
  }

  void SetPicture(TBitmap picture) {
    picture_ = std::move(picture);
    const int frame = 2 * frameWidth();
    setFixedSize(picture_.Width() * zoom_ + frame, kStripHeight * zoom_ + frame);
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
    const int first = (exposed.left() - inside.left()) / zoom_;
    const int end = std::min(picture_.Width(), (exposed.right() - inside.left()) / zoom_ + 1);
    for (int y = 0; y < picture_.Height(); ++y) {
      const TColor* row = picture_.Row(y);
      for (int x = first; x < end;) {
        if (row[x] != kBlack) {
          ++x;
          continue;
        }
        const int run = x;
        while (x < end && row[x] == kBlack) ++x;
        painter.fillRect(inside.left() + run * zoom_, inside.top() + y * zoom_, (x - run) * zoom_,
                         zoom_, Qt::black);
      }
    }
  }

 private:
  int zoom_;
  TBitmap picture_;
};

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

TTextDialog::TTextDialog(const TTextRequest& start, int zoom, QWidget* parent)
    : QDialog(parent),
      TextEdit(new QLineEdit(start.text, this)),
      FontBox(new QFontComboBox(this)),
      SizeBox(new QSpinBox(this)),
      BoldBox(new QCheckBox(Text(text::kBold), this)),
      LetterPerCellBox(new QCheckBox(Text(text::kLetterPerCell), this)),
      Buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      preview_(new TTextPreview(zoom, this)) {
  setWindowTitle(Text(text::kInsertTextTitle));
  Preview = preview_;
  FontBox->setCurrentFont(start.family.isEmpty() ? QFont() : QFont(start.family));
  SizeBox->setRange(kTextPixelSizeMin, kTextPixelSizeMax);
  SizeBox->setValue(start.pixelSize);
  BoldBox->setChecked(start.bold);
  LetterPerCellBox->setChecked(start.letterPerCell);
  Buttons->button(QDialogButtonBox::Ok)->setText(Text(text::kOk));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Text(text::kCancel));

  auto* fields = new QFormLayout;
  fields->addRow(Text(text::kTextLabel), TextEdit);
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
  scroller->setFixedHeight(preview_->height() +
                           scroller->horizontalScrollBar()->sizeHint().height());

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
  TextEdit->setFocus();
  Refresh();
}

TTextRequest TTextDialog::Answers() const {
  return {TextEdit->text(), FontBox->currentFont().family(), SizeBox->value(), BoldBox->isChecked(),
          LetterPerCellBox->isChecked()};
}

void TTextDialog::Refresh() {
  const TTextRequest answers = Answers();
  preview_->SetPicture(RenderText(answers));
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(!answers.text.isEmpty());
}

}  // namespace vk
