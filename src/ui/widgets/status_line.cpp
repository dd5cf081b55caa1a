#include "widgets/status_line.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <utility>
#include <vector>

#include "core_path.h"
#include "french_text.h"
#include "window_texts.h"

namespace vk {
namespace {

// Around and between the texts.
constexpr int kPadding = 4;
constexpr int kGap = 16;
// The file's name gives up its middle before it takes more than this.
constexpr int kFileWidth = 220;
// Between the file's name and where its strip lies.
constexpr char kLayoutGap[] = " · ";
// Room for the size grip at the right end.
constexpr int kGripRoom = 16;

}  // namespace

TStatusLine::TStatusLine(const TWorkspace& workspace, QWidget* parent)
    : QStatusBar(parent), workspace_(workspace) {
  noteTimer_.setSingleShot(true);
  connect(&noteTimer_, &QTimer::timeout, this, [this] { Set(note_, QString()); });
  ShowDocumentFile();
  workspace_.AddListener(*this);
}

TStatusLine::~TStatusLine() { workspace_.RemoveListener(*this); }

void TStatusLine::WorkspaceChanged(const TWorkspaceChange& change) {
  // A save or an open tells of what is unsaved too.
  if (change.unsaved) ShowDocumentFile();
}

void TStatusLine::ShowDocumentFile() {
  const TStripDocument& document = workspace_.Document();
  const QString path = FromCorePath(document.FileName());
  // A strip found by address says where.
  const std::optional<TStripPlace>& place = document.Place();
  ShowFile(document.IsOpen() ? QFileInfo(path).fileName() : QString(),
           workspace_.Unsaved().firmware,
           place && document.IsOpen()
               ? QString::fromStdString(text::StripPlaceText(place->runs[0], place->runs[1]))
               : QString());
}

QSize TStatusLine::sizeHint() const { return minimumSizeHint(); }

QSize TStatusLine::minimumSizeHint() const {
  // No text may make the window wider than it starts.
  return {kGripRoom, fontMetrics().height() + 2 * kPadding};
}

void TStatusLine::Set(QString& text, const QString& value) {
  const QString shown = FrenchShown(value);
  if (text == shown) return;  // each stroke event asks
  text = shown;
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

void TStatusLine::ShowTool(const QString& text) { Set(tool_, text); }

void TStatusLine::ShowMissing(const QString& text) { Set(missing_, text); }

void TStatusLine::ShowZoom(double zoom) {
  Set(zoom_, QString::fromStdString(text::ZoomText(zoom)));
}

void TStatusLine::ShowFile(const QString& name, bool modified, const QString& layout) {
  layout_ = name.isEmpty() ? QString() : layout;
  QString shown = layout_.isEmpty() ? name : name + QString::fromUtf8(kLayoutGap) + layout_;
  if (modified && !name.isEmpty()) shown += QString::fromUtf8(text::kModifiedMark);
  fileName_ = name;
  modified_ = modified && !name.isEmpty();
  Set(file_, shown);
}

namespace {

// Text widths, each text measured once: the fields are measured several times over as they give
// way, and shaping a text is most of a paint's cost.
class TWidths {
 public:
  explicit TWidths(QFontMetrics metrics) : metrics_(std::move(metrics)) {}

  int operator()(const QString& text) {
    for (const auto& [known, width] : known_) {
      if (known == text) return width;
    }
    const int width = metrics_.horizontalAdvance(text);
    known_.emplace_back(text, width);
    return width;
  }

  QString ElidedInMiddle(const QString& text, int width) const {
    return metrics_.elidedText(text, Qt::ElideMiddle, width);
  }

 private:
  QFontMetrics metrics_;
  std::vector<std::pair<QString, int>> known_;
};

// `text` whole where it fits in `width`, else its first words and "…", else nothing.
QString CutAfterAWord(const QString& text, TWidths& widths, int width) {
  if (widths(text) <= width) return text;
  const QString ellipsis = QStringLiteral("…");
  for (qsizetype end = text.lastIndexOf(u' '); end > 0; end = text.lastIndexOf(u' ', end - 1)) {
    QString cut = text.left(end);
    // No dangling dash or colon before the ellipsis.
    while (cut.endsWith(u' ') || cut.endsWith(u'\u00a0') || cut.endsWith(u'—') ||
           cut.endsWith(u':') || cut.endsWith(u',')) {
      cut.chop(1);
    }
    if (cut.isEmpty()) break;
    cut += ellipsis;
    if (widths(cut) <= width) return cut;
  }
  return {};
}

}  // namespace

std::vector<TStatusLine::TShownField> TStatusLine::ShownFields() const {
  TWidths widths(fontMetrics());
  const QRect free = rect().adjusted(kPadding, 0, -kPadding - kGripRoom, 0);
  std::vector<TShownField> shown;
  // The place, or a note in its stead, first: at the least width it is what stays.
  const QString left = CutAfterAWord(note_.isEmpty() ? place_ : note_, widths, free.width());
  int room = free.width();
  if (!left.isEmpty()) {
    const int width = widths(left);
    shown.push_back({left, QRect(free.left(), free.top(), width, free.height())});
    room -= width + kGap;
  }
  // Then the unsaved mark, which stays while anything does: room for it alone is kept first.
  const QString markAlone = QString::fromUtf8(text::kModified);
  const bool marked = modified_ && widths(markAlone) <= room;
  if (marked) room -= widths(markAlone) + kGap;
  // Then, from the right edge, as room is left: the zoom, the comparison, the tool, the
  // preview's missing characters, and the file's name (a long one gives up its middle), with
  // the mark after it; a field of less importance gives way first.
  const QString* fields[] = {&missing_, &tool_, &comparison_, &zoom_};  // most important last
  constexpr std::size_t kCutFields = 3;  // those cut after a word; the zoom whole or not at all
  std::vector<QString> kept(std::size(fields) + 1);
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (fields[i]->isEmpty() || room <= 0) continue;
    kept[i] = i < kCutFields ? CutAfterAWord(*fields[i], widths, room)
                             : (widths(*fields[i]) <= room ? *fields[i] : QString());
    if (!kept[i].isEmpty()) room -= widths(kept[i]) + kGap;
  }
  // The name takes what is left, and the room kept for the mark beside it.
  const QString name =
      fileName_.isEmpty() ? QString()
                          : widths.ElidedInMiddle(FrenchShown(fileName_), kFileWidth) +
                                (layout_.isEmpty() ? QString() : QString::fromUtf8(kLayoutGap) + layout_);
  const QString named = marked ? name + QString::fromUtf8(text::kModifiedMark) : name;
  const int nameRoom = room + (marked ? widths(markAlone) + kGap : 0);
  if (!name.isEmpty() && widths(named) <= nameRoom) {
    kept.back() = named;
  } else if (marked) {
    kept.back() = markAlone;
  }
  int right = free.right();
  for (std::size_t i = kept.size(); i-- > 0;) {
    if (kept[i].isEmpty()) continue;
    const int width = widths(kept[i]);
    shown.push_back({kept[i], QRect(right - width + 1, free.top(), width, free.height())});
    right -= width + kGap;
  }
  return shown;
}

void TStatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  // Each field on one baseline, the line's height centred: drawn straight, without the layout
  // a text given a rectangle goes through.
  const QFontMetricsF metrics(font());
  for (const TShownField& field : ShownFields()) {
    const qreal baseline =
        field.rect.top() + (field.rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(field.rect.left(), baseline), field.text);
  }
}

}  // namespace vk
