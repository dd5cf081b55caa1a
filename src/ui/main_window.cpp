#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <initializer_list>

#include "messages.h"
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

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      Image(new TStripView(Document)),
      ScrollBar1(new TScrollBar(Qt::Horizontal)),
      Overview(new TCellOverview(Document)),
      OverviewPane(new TOverviewPane(*Overview)),
      Preview(new TTextPreview(Document, Characters)),
      Status(new TStatusLine(Document, this)),
      ToolBar1(new QToolBar(QString::fromUtf8(text::kToolBarTitle), this)),
      context_{Document,    Selection,     Characters, *Image,      *ScrollBar1, *Overview,
               *OverviewPane, *Preview,   *Status,    *ToolBar1,   ui,          *this,
               OpenDialog1, SaveDialog1,   false,      {},          {}},
      Files(*new TFileController(context_)),
      Edits(*new TEditController(context_)),
      Views(*new TViewController(context_)),
      Comparing(*new TCompareController(context_)),
      Editor(*new TEditorController(context_)),
      ToolBox(*new TToolController(context_)),
      Fonts(*new TFontController(context_)),
      Ouvrirfirmware1(Files.Ouvrirfirmware1),
      ExporterFirmware1(Files.ExporterFirmware1),
      ImporterBmp1(Files.ImporterBmp1),
      SauverFirmware1(Files.SauverFirmware1) {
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

  context_.updateActions = [this] { updateActions(); };
  Document.AddListener(*this);
  createMenus();
  setAcceptDrops(true);
  move(kLeft, kTop);

  FormCreate();
  // The described window, with the status bar under it: the size and place the parts give back.
  resize(sizeHint());
  Views.StartFit();
}

TForm1::~TForm1() {
  // What listens to the document and the selection goes before them.
  Document.RemoveListener(*this);
  context_.updateActions = nullptr;
  for (QObject* controller : std::initializer_list<QObject*>{&Fonts, &ToolBox, &Editor, &Comparing,
                                                             &Views, &Edits, &Files}) {
    delete controller;
  }
  delete takeCentralWidget();
  delete Status;
}

void TForm1::createMenus() {
  MainMenu1 = menuBar();
  // The menu stays inside the window, where the layout expects it.
  MainMenu1->setNativeMenuBar(false);
  const auto menu = [this](const char* caption, std::initializer_list<QAction*> actions) {
    QMenu* added = MainMenu1->addMenu(QString::fromUtf8(caption));
    for (QAction* action : actions) {
      if (action == nullptr) {
        added->addSeparator();
      } else {
        added->addAction(action);
      }
    }
    return added;
  };

  Fichier1 = menu(text::kMenuFichier, {Ouvrirfirmware1, ExporterFirmware1});
  N1 = Fichier1->addSeparator();
  Fichier1->addActions({ImporterBmp1, SauverFirmware1});
  // Beyond the described items.
  N2 = Fichier1->addSeparator();
  Fichier1->addActions({Editor.ModifierEditeur1, Files.Enregistrer1});
  Fichier1->addSeparator();
  const TFontController& f = Fonts;
  Fichier1->addActions({f.OuvrirTable, f.EnregistrerTable, f.ExporterPolice, f.ImporterPolice,
                        f.RemplirPolice});
  Fichier1->addSeparator();
  Fichier1->addAction(Files.Quitter1);

  const TEditController& e = Edits;
  Edition1 = menu(text::kMenuEdition,
                  {e.Annuler1, e.Retablir1, nullptr, e.Couper1, e.Copier1, e.Coller1,
                   e.CollageTransparent, e.Effacer1, nullptr, e.Inverser1, e.RetournerH1,
                   e.RetournerV1});
  Edition1->addMenu(e.Decaler1);
  Edition1->addSeparator();
  Edition1->addActions({e.SelectionnerCellules1, e.Deselectionner1, e.PoserPiece1, e.InsererTexte1,
                        f.CaractereCellule});
  Edition1->addSeparator();
  Edition1->addAction(Views.Grilledescellules1);
  // Not in a menu: the arrows that move a floating piece, and the transparent paste's key.
  addActions({e.MovePiece.begin(), e.MovePiece.end()});
  addAction(e.CollerTransparent);

  const TViewController& v = Views;
  const TCompareController& c = Comparing;
  Affichage1 = menu(text::kMenuAffichage,
                    {v.ZoomAvant1, v.ZoomArriere1, v.TailleNormale1, nullptr, v.Apercudescellules1,
                     v.CaracteresDesCellules, v.ApercuDuTexte, v.GrilleDesPoints, v.BarreDOutils,
                     nullptr, v.Allerlacellule1, v.CellulePrecedente1, v.CelluleSuivante1,
                     v.PagePrecedente1, v.PageSuivante1, nullptr, c.Comparer1,
                     c.DifferenceSuivante1, c.DifferencePrecedente1, c.ReprendreCellule1,
                     c.ArreterComparaison1});

  Outils1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuOutils));
  for (const TToolRow& row : ToolTable()) {
    if (row.apart) {
      Outils1->addSeparator();
      ToolBar1->addSeparator();
    }
    Outils1->addAction(ToolBox.Action(row.kind));
    ToolBar1->addAction(ToolBox.Action(row.kind));
  }
  ToolBar1->addSeparator();
  ToolBar1->addWidget(new TButtonColours(ToolBar1));
}

void TForm1::updateActions() {
  for (TController* controller : std::initializer_list<TController*>{
           &Files, &Edits, &Views, &Comparing, &Editor, &ToolBox, &Fonts}) {
    controller->UpdateActions();
  }
}

void TForm1::DocumentChanged(const TDocumentChange& change) {
  // A stroke's pixels change nothing of what the commands may do.
  if (change.history || change.file) updateActions();
}

void TForm1::FormCreate() {
  updateActions();
  Status->ShowPlace(QString::fromUtf8(text::kStartHint));
  Status->ShowZoom(Image->Zoom());
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() { context_.ShowFromScrollBar(); }

void TForm1::Ouvrirfirmware1Click() {
  Guarded([this] { Files.Open(); });
}

void TForm1::ExporterFirmware1Click() {
  Guarded([this] { Files.ExportPicture(); });
}

void TForm1::ImporterBmp1Click() {
  Guarded([this] { Files.ImportPicture(); });
}

void TForm1::SauverFirmware1Click() {
  Guarded([this] { Files.SaveAs(); });
}

void TForm1::OpenGivenFirmware(const QString& path) { Files.OpenGiven(path); }

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Guarded([&] { mayClose = Files.ChangesMayGo() && Fonts.TableMayGo(); });
  if (mayClose) {
    Editor.Stop();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (Files.TakesDrop(DraggedFile(event->mimeData()))) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (!Files.TakesDrop(path)) return;
  event->acceptProposedAction();
  // The drop is answered first: the program the file came from waits for the answer while a
  // box of ours is open.
  QTimer::singleShot(0, this, [this, path] { Files.Dropped(path); });
}

}  // namespace vk
