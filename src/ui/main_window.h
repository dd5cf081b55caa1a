// The program's one window: the strip view five times enlarged, its scroll bar and the menu
// "Fichier" with the four file commands.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QWidget>

#include "dialogs.h"
#include "document/strip_document.h"
#include "picture/bitmap.h"
#include "strip/strip_codec.h"

class QAction;
class QCloseEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QMenu;
class QMenuBar;
class QPaintEvent;

namespace vk {

inline constexpr int kViewColumns = 160;  // strip columns in the view
inline constexpr int kZoom = 5;           // each strip pixel is a kZoom x kZoom block
inline constexpr int kViewWidth = kZoom * kViewColumns;           // 800
inline constexpr int kViewHeight = kZoom * kStripHeight;          // 80
inline constexpr int kLastPosition = kStripWidth - kViewColumns;  // 6608
inline constexpr int kScrollBarHeight = 16;
inline constexpr int kClientWidth = kViewWidth + 1;                   // the scroll bar's width
inline constexpr int kClientHeight = kViewHeight + kScrollBarHeight;  // 96

// The picture display: paints its display picture unscaled at its top left corner, and the cell
// grid over it when asked. It tells the window of the mouse in view blocks (0..159, 0..15).
class TImageView : public QWidget {
  Q_OBJECT

 public:
  explicit TImageView(QWidget* parent = nullptr);

  // kViewWidth x kViewHeight, made once with the view, white until the first refresh.
  const QImage& Picture() const { return picture_; }
  QImage& Picture() { return picture_; }

  // A thin line before every strip column that begins a cell, `firstColumn` being the strip
  // column of the view's first block. Drawn over the picture, not into it.
  void SetGrid(bool shown, int firstColumn);

 Q_SIGNALS:
  // A button went down at a block; the block under the mouse as it moves; the button went up.
  void Pressed(QPoint block, Qt::MouseButton button);
  void Moved(QPoint block, bool buttonDown);
  void Released();
  // Whole wheel notches, positive towards the user; `fast` with Shift held.
  void Wheeled(int notches, bool fast);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Ends a stroke whose button is no longer held.
  void EndLostStroke(Qt::MouseButtons held);

  QImage picture_;
  bool grid_ = false;
  int gridFirstColumn_ = 0;
  int wheelRest_ = 0;  // the part of a notch that high-resolution wheels have turned
  Qt::MouseButton drawing_ = Qt::NoButton;
};

// A horizontal scroll bar whose left and right arrow keys move the way they point. QScrollBar
// inverts its controls so that the wheel and the down key move forwards, and on a horizontal bar
// that also swaps the left and right keys.
class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `ui` shows the dialogs and boxes; it must outlive the window.
  explicit TForm1(TFormUi& ui, QWidget* parent = nullptr);
  ~TForm1() override;

  // Makes the view's picture, greys the commands that need a firmware, draws the blank view.
  void FormCreate();
  // The view refresh: strip columns P..P+159, P the scroll position, enlarged into the view.
  void ScrollBar1Change();
  // The four file commands (file_commands.cpp).
  void Ouvrirfirmware1Click();
  void ExporterFirmware1Click();
  void ImporterBmp1Click();
  void SauverFirmware1Click();
  // The menu "Édition".
  void Annuler1Click();
  void Retablir1Click();
  void Grilledescellules1Click();

  // What the tooltip says of the strip pixel under view block `block`.
  QString PointText(QPoint block) const;

  // Runs `command`; an error escaping it ends it and goes to the error box, so that no
  // exception reaches Qt's event loop.
  template <class F>
  void Guarded(F&& command) noexcept {
    try {
      command();
    } catch (...) {
      ShowCurrentError();
    }
  }

  // The components, owned by the window.
  TFileDialog OpenDialog1{TDialogKind::Open};
  TImageView* Image = nullptr;
  TScrollBar* ScrollBar1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Fichier1 = nullptr;
  QAction* Ouvrirfirmware1 = nullptr;
  QAction* ImporterBmp1 = nullptr;
  QAction* ExporterFirmware1 = nullptr;
  QAction* SauverFirmware1 = nullptr;
  QAction* N1 = nullptr;
  QMenu* Edition1 = nullptr;
  QAction* Annuler1 = nullptr;
  QAction* Retablir1 = nullptr;
  QAction* N2 = nullptr;
  QAction* Grilledescellules1 = nullptr;
  TFileDialog SaveDialog1{TDialogKind::Save};

  // The open firmware and its strip, which the four commands work on.
  TStripDocument Document;
  // The view's columns of the strip, kViewColumns x kStripHeight.
  TBitmap ViewBitmap;

 protected:
  // With unsaved changes, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;

 private:
  void createActions();
  void updateActions();
  // "Sauver Firmware"; true once the firmware is saved.
  bool SaveFirmware();
  // With unsaved changes, asks whether to save them; true when the caller may go on: the
  // changes were saved, or are to be dropped.
  bool ChangesMayGo();
  // The mouse on the view: a stroke while a button is down, the tooltip as it moves.
  void ViewPressed(QPoint block, Qt::MouseButton button);
  void ViewMoved(QPoint block, bool buttonDown);
  void ViewReleased();
  void ViewWheeled(int notches, bool fast);
  // The strip pixel under a view block.
  TStripPoint StripPointOf(QPoint block) const;
  // Draws strip pixels again into the view's picture, where the view shows them.
  void RepaintPoints(const std::vector<TStripPoint>& points);
  // Shows the exception being handled in the error box; called from a catch block only.
  void ShowCurrentError() noexcept;

  TFormUi& ui_;
};

}  // namespace vk
