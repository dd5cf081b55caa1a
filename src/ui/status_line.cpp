#include "status_line.h"

#include <QLabel>

#include "messages.h"

namespace vk {
namespace {

// The file's part gives up its middle before it widens the window.
constexpr int kFileWidth = 220;

}  // namespace

TStatusLine::TStatusLine(QWidget* parent)
    : QStatusBar(parent),
      place_(new QLabel(this)),
      zoom_(new QLabel(this)),
      file_(new QLabel(this)) {
  // No part may make the window wider than it starts.
  place_->setMinimumWidth(1);
  place_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  file_->setMaximumWidth(kFileWidth);
  addWidget(place_, 1);
  addPermanentWidget(zoom_);
  addPermanentWidget(file_);
}

void TStatusLine::ShowPlace(const QString& text) { place_->setText(text); }

void TStatusLine::ShowZoom(int zoom) {
  zoom_->setText(QString::fromStdString(text::ZoomText(zoom)));
}

void TStatusLine::ShowFile(const QString& name, bool modified) {
  QString shown = name;
  if (modified && !name.isEmpty()) shown += QString::fromUtf8(text::kModifiedMark);
  if (shown == file_->toolTip()) return;  // each stroke event asks
  file_->setToolTip(shown);
  file_->setText(file_->fontMetrics().elidedText(shown, Qt::ElideMiddle, kFileWidth));
}

QString TStatusLine::PlaceText() const { return place_->text(); }
QString TStatusLine::ZoomText() const { return zoom_->text(); }
QString TStatusLine::FileText() const { return file_->toolTip(); }

}  // namespace vk
