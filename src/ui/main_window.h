// The program's one window: the zoomed strip view, its scroll bar, the overview of the cells and
// the status bar, and the menus "Fichier", "Édition", "Affichage" and "Outils". It holds the
// menus, the dialogs, the command handlers, the selection and a pasted piece not yet put down,
// switches the tools, and connects the widgets, which know nothing of each other.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cell_overview.h"
#include "dialogs.h"
#include "external_edit.h"
#include "document/strip_document.h"
#include "scroll_bar.h"
#include "status_line.h"
#include "strip_view.h"
#include "text_render.h"
#include "tools.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMenuBar;

namespace vk {

inline constexpr int kClientWidth = kViewWidth + 1;                   // the scroll bar's width
inline constexpr int kClientHeight = kViewHeight + kScrollBarHeight;  // 96

class TForm1 : public QMainWindow, private TToolHost {
  Q_OBJECT

 public:
  // `ui` shows the dialogs and boxes; it must outlive the window.
  explicit TForm1(TFormUi& ui, QWidget* parent = nullptr);
  ~TForm1() override;

  // Greys the commands that need a firmware and draws the blank view.
  void FormCreate();
  // The view refresh: the strip from column P, P the scroll position, at the view's zoom.
  void ScrollBar1Change();
  // The four file commands (file_commands.cpp).
  void Ouvrirfirmware1Click();
  void ExporterFirmware1Click();
  void ImporterBmp1Click();
  void SauverFirmware1Click();
  // After them: the firmware written where it was opened or last saved; closing the window.
  void Enregistrer1Click();
  // The strip, or the selected cells, as a PNG picture opened in the desktop's editor; each of
  // its saves is taken back as one change, until another firmware opens, another picture is
  // edited, or the window closes.
  void ModifierEditeur1Click();
  void Quitter1Click();
  // The menu "Édition".
  void Annuler1Click();
  void Retablir1Click();
  void Grilledescellules1Click();
  // On the selection, or with none on the cell under the mouse (greyed when it is elsewhere).
  void Couper1Click();
  void Copier1Click();
  void Effacer1Click();
  void TransformClick(TTransform transform);
  // A piece from the clipboard floats at the selection, or at the view's left edge, until it is
  // put down.
  void Coller1Click();
  void SelectionnerCellules1Click();
  // Escape: drops a floating piece, or else deselects.
  void Deselectionner1Click();
  void PoserPiece1Click();
  // "Insérer du texte…": the text asked for floats as a paste does, at the selection, or the
  // cell under the mouse, or the view's left edge; a letter a cell from a cell's start.
  void InsererTexte1Click();
  // The menu "Affichage".
  void ZoomAvant1Click();
  void ZoomArriere1Click();
  void TailleNormale1Click();
  void Apercudescellules1Click();
  void Allerlacellule1Click();
  // A second firmware, read only, compared with the strip: the differences drawn in the colours
  // of vornakelpid-cli diff's picture, counted in the status bar, until the comparison ends or
  // another firmware opens.
  void Comparer1Click();
  void ArreterComparaison1Click();
  // The first cell that differs after (`forward`) or before the view's first cell, round the
  // strip's end.
  void DifferenceClick(bool forward);
  // The other firmware's pixels of the selection, or of the cell under the mouse: one change.
  void ReprendreCellule1Click();

  // Opens a firmware given from outside (the command line, a dropped file) as "Ouvrir Firmware"
  // opens the file chosen in its dialog: the question over unsaved changes first.
  void OpenGivenFirmware(const QString& path);
  // What the status bar says of a strip pixel.
  QString PointText(TStripPoint p) const;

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
  TStripView* Image = nullptr;
  TScrollBar* ScrollBar1 = nullptr;
  TCellOverview* Overview = nullptr;
  TStatusLine* Status = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Fichier1 = nullptr;
  QAction* Ouvrirfirmware1 = nullptr;
  QAction* ImporterBmp1 = nullptr;
  QAction* ExporterFirmware1 = nullptr;
  QAction* SauverFirmware1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* ModifierEditeur1 = nullptr;
  QAction* Enregistrer1 = nullptr;
  QAction* Quitter1 = nullptr;
  QMenu* Edition1 = nullptr;
  QAction* Annuler1 = nullptr;
  QAction* Retablir1 = nullptr;
  QAction* Grilledescellules1 = nullptr;
  QAction* Couper1 = nullptr;
  QAction* Copier1 = nullptr;
  QAction* Coller1 = nullptr;
  QAction* Effacer1 = nullptr;
  QAction* Inverser1 = nullptr;
  QAction* RetournerH1 = nullptr;
  QAction* RetournerV1 = nullptr;
  QMenu* Decaler1 = nullptr;
  QAction* DecalerGauche1 = nullptr;
  QAction* DecalerDroite1 = nullptr;
  QAction* DecalerHaut1 = nullptr;
  QAction* DecalerBas1 = nullptr;
  QAction* SelectionnerCellules1 = nullptr;
  QAction* Deselectionner1 = nullptr;
  QAction* PoserPiece1 = nullptr;
  QAction* InsererTexte1 = nullptr;
  // The arrows move a floating piece a pixel, with Shift a cell: left, right, up, down.
  std::vector<QAction*> MovePiece;
  QMenu* Outils1 = nullptr;
  QActionGroup* Tools = nullptr;
  QAction* Crayon1 = nullptr;
  QAction* Ligne1 = nullptr;
  QAction* Rectangle1 = nullptr;
  QAction* Remplissage1 = nullptr;
  QAction* Selection1 = nullptr;
  QMenu* Affichage1 = nullptr;
  QAction* ZoomAvant1 = nullptr;
  QAction* ZoomArriere1 = nullptr;
  QAction* TailleNormale1 = nullptr;
  QAction* Apercudescellules1 = nullptr;
  QAction* Allerlacellule1 = nullptr;
  QAction* Comparer1 = nullptr;
  QAction* DifferenceSuivante1 = nullptr;
  QAction* DifferencePrecedente1 = nullptr;
  QAction* ReprendreCellule1 = nullptr;
  QAction* ArreterComparaison1 = nullptr;
  QAction* CellulePrecedente1 = nullptr;
  QAction* CelluleSuivante1 = nullptr;
  QAction* PagePrecedente1 = nullptr;
  QAction* PageSuivante1 = nullptr;
  TFileDialog SaveDialog1{TDialogKind::Save};

  // The open firmware and its strip, which the commands work on.
  TStripDocument Document;
  // The picture being edited in another program.
  TExternalEdit* Edit = nullptr;

  TToolKind ToolKind() const { return toolKind_; }
  const std::optional<TRegion>& Selection() const { return selection_; }
  // A pasted piece not yet put down.
  struct TFloating {
    TBitmap piece;
    TStripPoint at;  // where its top left pixel is
  };
  const std::optional<TFloating>& Floating() const { return floating_; }
  // The firmware compared with, while there is one.
  const TStripDocument* Compared() const { return other_.get(); }
  // Whether a cell differs from the other firmware's, as the comparison last counted it.
  bool CellDiffers(int cell) const { return other_ && differs_[static_cast<std::size_t>(cell)]; }

 protected:
  // With unsaved changes, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;
  // A .hex file dropped on the window opens; a .bmp file is imported.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createActions();
  void updateActions();
  // The status bar's file name and changes.
  void updateStatus();
  // After a change of the whole strip (an open, an import, an undo): the view, the overview,
  // the menu and the status bar.
  void StripReplaced();
  // The firmware file `path` opened, as "Ouvrir Firmware" does once its dialog is confirmed.
  void OpenFirmwareFile(const QString& path);
  // The picture file `path` imported, as "Importer Bmp" does once its dialog is confirmed.
  void ImportBmpFile(const QString& path);
  // "Sauver Firmware" and "Enregistrer"; true once the firmware is saved.
  bool SaveFirmware();
  bool SaveInPlace();
  // With unsaved changes, asks whether to save them; true when the caller may go on: the
  // changes were saved in place, or are to be dropped.
  bool ChangesMayGo();
  // The scroll range for the columns the view shows, then the view refresh.
  void ViewResized();
  // Brings strip column `column` to the view's left edge, as far as the range allows.
  void ShowColumn(int column);
  // Another zoom, keeping the strip column at `anchor` (a point of the view) where it is; no
  // larger than the screen holds.
  void ZoomTo(int zoom, double anchor);
  // The largest zoom at which the window, with the parts it shows now, fits on its screen's
  // height.
  int LargestZoomThatFits() const;
  // Moves the window up where its bottom would leave its screen.
  void KeepOnScreen();
  // Lets the window take the size its layouts ask for at once.
  void SettleLayout();
  // The mouse on the view: a stroke while a button is down, the status bar as it moves.
  void ViewPressed(TStripPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ViewDragged(TStripPoint point, Qt::KeyboardModifiers modifiers);
  void ViewReleased();
  void ViewWheeled(int notches, bool fast);
  void ViewZoomWheeled(int notches, QPointF at);
  // A cell of the overview clicked or dragged on: brought into view, and with "Sélection"
  // selected, Shift extending the selection to a range of cells.
  void OverviewChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers);
  void ToolChosen(TToolKind kind);
  // Ends what the mouse is doing: a tool's gesture (a shape not drawn is given up, a stroke ends
  // where it is), a piece dragged. Before any command that changes the strip.
  void EndGestures();
  // What the commands of "Édition" act on: the selection, or the cell under the mouse.
  std::optional<TRegion> EditTarget() const;
  void ShowNote(const std::string& text);
  // The floating piece: it starts, moves (kept touching the strip, and in sight), is put down
  // as one change, or dropped.
  void StartFloating(TBitmap piece, TStripPoint at, const char* what);
  void MoveFloatingTo(TStripPoint at);
  void PutDownFloating();
  void DropFloating();
  // Brings the strip columns of `r` into view, as few columns as it takes.
  void KeepInView(const TRegion& r);

  // The editor wrote its picture again: taken into the strip, or into the cells it was made of.
  void EditorWrote();
  // Counts again whether these cells differ from the other firmware's, or every cell.
  void CompareCells(int first, int last);
  void EndComparison();

  // TToolHost: strip pixels changed: drawn again in the view and the overview.
  TStripDocument& EditedDocument() override { return Document; }
  void PointsChanged(const std::vector<TStripPoint>& points) override;
  void RegionChanged(TRegion region) override;
  void ShowShape(const std::vector<TStripPoint>& points, TColor colour) override;
  void SelectRegion(std::optional<TRegion> region) override;
  // Shows the exception being handled in the error box; called from a catch block only.
  void ShowCurrentError() noexcept;

  TFormUi& ui_;
  TToolKind toolKind_ = TToolKind::Pencil;
  std::unique_ptr<TTool> tool_;
  bool toolGesture_ = false;  // a button went down on the view for the tool
  std::optional<TRegion> selection_;
  std::optional<TFloating> floating_;
  std::optional<TStripPoint> grabbed_;  // the floating piece's pixel held by the mouse
  int overviewAnchor_ = -1;             // the cell a range chosen in the overview starts from
  TTextRequest text_;                      // the text last asked for
  std::unique_ptr<TStripDocument> other_;  // the firmware compared with
  std::vector<bool> differs_;              // each cell: whether it differs from the other's
  std::size_t otherLines_ = 0;             // lines outside the bands that differ
  int differenceCell_ = -1;                // the cell F8 went to last
  int differenceShown_ = -1;               // the first column shown then
  // The first cell and the number of cells being edited in another program; none for the strip.
  std::optional<std::pair<int, int>> editedCells_;
  // The linear address of each band record's line, read at each open.
  std::vector<std::optional<std::uint32_t>> addresses_;
  // The window's size before the overview was shown, and once it had grown to hold it.
  QSize beforeOverview_;
  QSize grownForOverview_;
};

}  // namespace vk
