#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <initializer_list>

#include "window_texts.h"
#include "widgets/button_colours.h"

namespace vk {
namespace {

constexpr int kLeft = 278;
constexpr int kTop = 215;

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

struct TForm1::TControllers {
  // Each given the models and widgets it works on, and nothing else.
  TControllers(TWorkspace& w, TForm1& window, TFormUi& ui)
      : views(w, *window.Image, *window.ScrollBar1, *window.Overview, *window.OverviewPane,
              *window.Preview, *window.Status, *window.ToolBar1, window, ui),
        files(w, views, *window.Status, window.OpenDialog1, window.SaveDialog1, ui, window),
        edits(w, *window.Image, *window.Overview, views, *window.Status, ui, window),
        comparing(w, *window.Image, *window.Overview, views, *window.Status, window.OpenDialog1,
                  ui, window),
        editor(w, *window.Status, ui, window),
        tools(w, *window.Image, *window.Overview, views, *window.Status, ui, window),
        fonts(w, *window.Image, *window.Status, ui, window) {}

  TViewController views;
  TFileController files;
  TEditController edits;
  TCompareController comparing;
  TEditorController editor;
  TToolController tools;
  TFontController fonts;
};

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      workspace_(std::make_unique<TWorkspace>()),
      Image(new TStripView(workspace_->Document())),
      ScrollBar1(new TScrollBar(Qt::Horizontal)),
      Overview(new TCellOverview(workspace_->Document())),
      OverviewPane(new TOverviewPane(*Overview)),
      Preview(new TTextPreview(workspace_->Document(), workspace_->Characters())),
      Status(new TStatusLine(*workspace_, this)),
      ToolBar1(new QToolBar(QString::fromUtf8(text::kToolBarTitle), this)) {
  setWindowTitle(QString::fromUtf8(text::kCaption));

  // The client area: the view, a pixel narrower than the scroll bar under it, then the overview
  // when it is asked for. The view takes the room the window gives.
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* viewRow = new QHBoxLayout();
  viewRow->setContentsMargins(0, 0, 0, 0);
  viewRow->setSpacing(0);
  Image->resize(kViewWidth, kViewHeight);
  viewRow->addWidget(Image);
  viewRow->addSpacing(kClientWidth - kViewWidth);
  column->addLayout(viewRow, 1);
  ScrollBar1->setFixedHeight(kScrollBarHeight);
  ScrollBar1->setRange(0, kLastPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  // A click on the strip, in the view or the overview, gives the keyboard back to the strip from
  // the preview's entry: the window's keys (Ctrl+Z, the tools' letters, the arrows) act on it, and
  // the arrows scroll as they did at start.
  for (QWidget* strip : {static_cast<QWidget*>(Image), static_cast<QWidget*>(Overview)}) {
    strip->setFocusPolicy(Qt::ClickFocus);
    strip->setFocusProxy(ScrollBar1);
  }
  column->addWidget(ScrollBar1);
  Preview->hide();
  column->addWidget(Preview);
  OverviewPane->hide();
  column->addWidget(OverviewPane);
  setCentralWidget(client);
  setStatusBar(Status);
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  // Its own menu item shows it: no menu of Qt's on the window's bars.
  ToolBar1->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  ToolBar1->hide();
  ScrollBar1->setFocus();

  controllers_ = std::make_unique<TControllers>(*workspace_, *this, ui);
  createMenus();
  setAcceptDrops(true);
  move(kLeft, kTop);

  FormCreate();
  // The described window, with the status bar under it: the size and place the parts give back.
  resize(sizeHint());
  controllers_->views.StartFit();
}

TForm1::~TForm1() {
  // The controllers go first, while the widgets they act on are there; then the widgets, which
  // listen to the workspace; the workspace last.
  controllers_.reset();
  delete takeCentralWidget();
  delete Status;
}

TWindowParts TForm1::Parts() {
  TControllers& c = *controllers_;
  return {*workspace_, *Image,    *ScrollBar1, *Overview,   *OverviewPane, *Preview,
          *Status,     *ToolBar1, OpenDialog1, SaveDialog1, c.files,       c.edits,
          c.views,     c.comparing, c.editor,  c.tools,     c.fonts,       *Fichier1,
          *Edition1,   *Affichage1, *Outils1,  *N1,         *N2};
}

void TForm1::createMenus() {
  TControllers& c = *controllers_;
  QMenuBar* bar = menuBar();
  // The menu stays inside the window, where the layout expects it.
  bar->setNativeMenuBar(false);
  const auto menu = [bar](const char* caption, std::initializer_list<QAction*> actions) {
    QMenu* added = bar->addMenu(QString::fromUtf8(caption));
    for (QAction* action : actions) {
      if (action == nullptr) {
        added->addSeparator();
      } else {
        added->addAction(action);
      }
    }
    return added;
  };

  const TFileController& f = c.files;
  Fichier1 = menu(text::kMenuFichier, {f.Ouvrirfirmware1, f.ExporterFirmware1});
  N1 = Fichier1->addSeparator();
  Fichier1->addActions({f.ImporterBmp1, f.SauverFirmware1});
  // Beyond the described items.
  N2 = Fichier1->addSeparator();
  Fichier1->addActions({c.editor.ModifierEditeur1, f.Enregistrer1});
  Fichier1->addSeparator();
  const TFontController& fonts = c.fonts;
  Fichier1->addActions({f.OuvrirTable, f.EnregistrerTable, fonts.ExporterPolice,
                        fonts.ImporterPolice, fonts.RemplirPolice});
  Fichier1->addSeparator();
  Fichier1->addAction(f.Quitter1);

  const TEditController& e = c.edits;
  Edition1 = menu(text::kMenuEdition,
                  {e.Annuler1, e.Retablir1, nullptr, e.Couper1, e.Copier1, e.Coller1,
                   e.CollageTransparent, e.Effacer1, nullptr, e.Inverser1, e.RetournerH1,
                   e.RetournerV1});
  Edition1->addMenu(e.Decaler1);
  Edition1->addSeparator();
  Edition1->addActions({e.SelectionnerCellules1, e.Deselectionner1, e.PoserPiece1, e.InsererTexte1,
                        fonts.CaractereCellule});
  Edition1->addSeparator();
  Edition1->addAction(c.views.Grilledescellules1);
  // Not in a menu: the arrows that move a floating piece, and the transparent paste's key.
  addActions({e.MovePiece.begin(), e.MovePiece.end()});
  addAction(e.CollerTransparent);

  const TViewController& v = c.views;
  const TCompareController& cmp = c.comparing;
  Affichage1 = menu(text::kMenuAffichage,
                    {v.ZoomAvant1, v.ZoomArriere1, v.TailleNormale1, nullptr, v.Apercudescellules1,
                     v.CaracteresDesCellules, v.ApercuDuTexte, v.GrilleDesPoints, v.BarreDOutils,
                     nullptr, v.Allerlacellule1, v.CellulePrecedente1, v.CelluleSuivante1,
                     v.PagePrecedente1, v.PageSuivante1, nullptr, cmp.Comparer1,
                     cmp.DifferenceSuivante1, cmp.DifferencePrecedente1, cmp.ReprendreCellule1,
                     cmp.ArreterComparaison1});

  Outils1 = bar->addMenu(QString::fromUtf8(text::kMenuOutils));
  for (const TToolRow& row : ToolTable()) {
    if (row.apart) {
      Outils1->addSeparator();
      ToolBar1->addSeparator();
    }
    Outils1->addAction(c.tools.Action(row.kind));
    ToolBar1->addAction(c.tools.Action(row.kind));
  }
  ToolBar1->addSeparator();
  ToolBar1->addWidget(new TButtonColours(ToolBar1));
}

void TForm1::FormCreate() {
  Status->ShowPlace(QString::fromUtf8(text::kStartHint));
  Status->ShowZoom(Image->Zoom());
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() { controllers_->views.ShowFromScrollBar(); }

void TForm1::Ouvrirfirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.Open(); });
}

void TForm1::ExporterFirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.ExportPicture(); });
}

void TForm1::ImporterBmp1Click() {
  controllers_->files.Guarded([this] { controllers_->files.ImportPicture(); });
}

void TForm1::SauverFirmware1Click() {
  controllers_->files.Guarded([this] { controllers_->files.SaveAs(); });
}

void TForm1::OpenGivenFirmware(const QString& path) { controllers_->files.OpenGiven(path); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  controllers_->files.Guarded([&] { mayClose = controllers_->files.MayClose(); });
  if (mayClose) {
    controllers_->editor.Stop();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (controllers_->files.TakesDrop(DraggedFile(event->mimeData()))) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (!controllers_->files.TakesDrop(path)) return;
  event->acceptProposedAction();
  // The drop is answered first: the program the file came from waits for the answer while a
  // box of ours is open.
  QTimer::singleShot(0, this, [this, path] { controllers_->files.Dropped(path); });
}

}  // namespace vk
