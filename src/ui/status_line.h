// The status bar under the view: the pixel under the mouse (or, before any open, what to do),
// the zoom, the firmware's file name and whether it has unsaved changes.
#pragma once

#include <QStatusBar>

class QLabel;

namespace vk {

class TStatusLine : public QStatusBar {
  Q_OBJECT

 public:
  explicit TStatusLine(QWidget* parent = nullptr);

  // Where the mouse is, or what to do: the left part, which gives way to the others.
  void ShowPlace(const QString& text);
  void ShowZoom(int zoom);
  // The firmware's file name, empty before an open, and "modifié" after it when it has changes.
  void ShowFile(const QString& name, bool modified);

  QString PlaceText() const;
  QString ZoomText() const;
  QString FileText() const;

 private:
  QLabel* place_;
  QLabel* zoom_;
  QLabel* file_;
};

}  // namespace vk
