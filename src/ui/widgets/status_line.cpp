#include "widgets/status_line.h"

#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

#include "core_path.h"
#include "messages.h"

namespace vk {
namespace {

// Around and between the texts.
constexpr int kPadding = 4;
constexpr int kGap = 16;
// The file's name gives up its middle before it takes more than this.
constexpr int kFileWidth = 220;
// Room for the size grip at the right end.
constexpr int kGripRoom = 16;

}  // namespace

TStatusLine::TStatusLine(const TStripDocument& document, QWidget* parent)
    : QStatusBar(parent), document_(document) {
  noteTimer_.setSingleShot(true);
  connect(&noteTimer_, &QTimer::timeout, this, [this] { Set(note_, QString()); });
  ShowDocumentFile();
  document_.AddListener(*this);
}

TStatusLine::~TStatusLine() { document_.RemoveListener(*this); }

void TStatusLine::DocumentChanged(const TDocumentChange& change) {
  if (change.file || change.modified) ShowDocumentFile();
}

void TStatusLine::ShowDocumentFile() {
  const QString path = FromCorePath(document_.FileName());
  ShowFile(document_.IsOpen() ? QFileInfo(path).fileName() : QString(), document_.Modified());
}

QSize TStatusLine::sizeHint() const { return minimumSizeHint(); }

QSize TStatusLine::minimumSizeHint() const {
  // No text may make the window wider than it starts.
  return {kGripRoom, fontMetrics().height() + 2 * kPadding};
}

void TStatusLine::Set(QString& text, const QString& value) {
  if (text == value) return;  // each stroke event asks
  text = value;
  update();
}

void TStatusLine::ShowPlace(const QString& text) { Set(place_, text); }

void TStatusLine::ShowNote(const QString& text, int milliseconds) {
  Set(note_, text);
  if (!text.isEmpty() && milliseconds > 0) {
    noteTimer_.start(milliseconds);
  } else {
    noteTimer_.stop();
  }
}

void TStatusLine::ShowComparison(const QString& text) { Set(comparison_, text); }

void TStatusLine::ShowZoom(int zoom) { Set(zoom_, QString::fromStdString(text::ZoomText(zoom))); }

void TStatusLine::ShowFile(const QString& name, bool modified) {
  QString shown = name;
  if (modified && !name.isEmpty()) shown += QString::fromUtf8(text::kModifiedMark);
  Set(file_, shown);
}

void TStatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  const QFontMetrics metrics = fontMetrics();
  QRect free = rect().adjusted(kPadding, 0, -kPadding - kGripRoom, 0);
  // From the right: the file, then the zoom; the place takes what is left.
  const QString file = metrics.elidedText(file_, Qt::ElideMiddle, kFileWidth);
  for (const QString* text : {&file, static_cast<const QString*>(&zoom_),
                             static_cast<const QString*>(&comparison_)}) {
    if (text->isEmpty()) continue;
    const int width = metrics.horizontalAdvance(*text);
    painter.drawText(QRect(free.right() - width, free.top(), width, free.height()),
                     Qt::AlignRight | Qt::AlignVCenter, *text);
    free.setRight(free.right() - width - kGap);
  }
  painter.drawText(free, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(note_.isEmpty() ? place_ : note_, Qt::ElideRight,
                                      free.width()));
}

}  // namespace vk
