// The status bar under the view: the pixel under the mouse (or, before any open, what to do; or
// what a command did), the characters of the text preview without a cell, the tool in use, what
// a comparison finds, the zoom, the firmware's file name and whether it has unsaved changes (a
// floating piece is one), as the workspace tells them. Where the width does not hold them all, the fields give way from the
// file's name back to the preview's count: each is shown whole, or cut after a whole word, or not
// at all. The place under the mouse stays, and so does the unsaved mark ("modifié", alone when
// the name has no room), which gives way last. It draws its texts itself: labels would lay their
// text out again at every change, a stroke's included.
#pragma once

#include <QStatusBar>
#include <QString>
#include <QTimer>
#include <vector>

#include "document/workspace.h"

class QPaintEvent;

namespace vk {

class TStatusLine : public QStatusBar, private TWorkspaceListener {
  Q_OBJECT

 public:
  // `workspace` must outlive the status bar.
  explicit TStatusLine(const TWorkspace& workspace, QWidget* parent = nullptr);
  ~TStatusLine() override;

  // Where the mouse is, or what to do: the left part, cut short before it covers the others.
  void ShowPlace(const QString& text);
  // What a command did, shown in place of the place for `milliseconds`, or until cleared when
  // 0; an empty text clears it.
  void ShowNote(const QString& text, int milliseconds = kNoteTime);
  static constexpr int kNoteTime = 6000;
  // The zoom the user sees: a strip pixel's side in logical pixels.
  void ShowZoom(double zoom);
  // The tool in use and what the buttons do with it.
  void ShowTool(const QString& text);
  // The characters of the text preview that no cell has; empty for none.
  void ShowMissing(const QString& text);
  // What a comparison with another firmware finds, before the zoom; empty without one.
  void ShowComparison(const QString& text);
  // The firmware's file name, empty before an open, where its strip lies when it was found by
  // address ("bande à 0x0800F150 et 0x08010400", shown whole after the name), and "modifié"
  // after them when it has changes.
  void ShowFile(const QString& name, bool modified, const QString& layout = {});

  const QString& PlaceText() const { return place_; }
  const QString& NoteText() const { return note_; }
  const QString& ZoomText() const { return zoom_; }
  const QString& ComparisonText() const { return comparison_; }
  const QString& FileText() const { return file_; }
  const QString& ToolText() const { return tool_; }
  const QString& MissingText() const { return missing_; }

  // A field as it is drawn: its text, whole or cut after a word, and where.
  struct TShownField {
    QString text;
    QRect rect;
  };
  // The fields drawn at the bar's width, the left one first; a field that has no room is not
  // among them.
  std::vector<TShownField> ShownFields() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void WorkspaceChanged(const TWorkspaceChange& change) override;
  // The document's file name and whether the firmware has changes.
  void ShowDocumentFile();
  // Changes one text and repaints the bar when it changed.
  void Set(QString& text, const QString& value);

  const TWorkspace& workspace_;
  QString place_;
  QString zoom_;
  QString file_;      // the name and the mark, as FileText() tells them
  QString fileName_;  // the name alone
  QString layout_;    // where the strip lies, for a strip found by address
  bool modified_ = false;
  QString note_;
  QString comparison_;
  QString tool_;
  QString missing_;
  QTimer noteTimer_;
};

}  // namespace vk
