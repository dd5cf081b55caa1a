// The window as the user meets it: layout, menu, the view and its scroll bar, the error box text.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QWheelEvent>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "demo_firmware.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

bool IsWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return false;
    }
  }
  return true;
}

TEST_F(WindowTest, StartsWhiteWithOnlyOpenAvailable) {
  EXPECT_TRUE(IsWhite(Shown()));
  EXPECT_EQ(form.Image->Picture().size(), QSize(800, 80));
  EXPECT_TRUE(form.Ouvrirfirmware1->isEnabled());
  EXPECT_FALSE(form.ExporterFirmware1->isEnabled());
  EXPECT_FALSE(form.ImporterBmp1->isEnabled());
  EXPECT_FALSE(form.SauverFirmware1->isEnabled());
  EXPECT_FALSE(form.Document.IsOpen());
  EXPECT_EQ(form.Document.StripBitmap(), TBitmap(kStripWidth, kStripHeight));
  EXPECT_EQ(form.ScrollBar1->value(), 0);
}

// The window starts as described, with the status bar under the client area; it can be
// resized and maximised.
TEST_F(WindowTest, CaptionPlaceAndLayout) {
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Vornakelpid... par Vusk"));
  EXPECT_EQ(form.pos(), QPoint(278, 215));

  // The client area sits right under the menu bar, the status bar right under it.
  QWidget* client = form.centralWidget();
  EXPECT_EQ(client->size(), QSize(801, 96));
  EXPECT_EQ(client->y(), form.menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(form.size().width(), 801);
  EXPECT_EQ(form.statusBar()->y(), client->geometry().bottom() + 1);
  EXPECT_EQ(form.size().height(), client->geometry().bottom() + 1 + form.statusBar()->height());
  EXPECT_EQ(form.Image->parentWidget(), client);
  EXPECT_EQ(form.Image->geometry(), QRect(0, 0, 800, 80));
  EXPECT_EQ(form.ScrollBar1->parentWidget(), client);
  EXPECT_EQ(form.ScrollBar1->geometry(), QRect(0, 80, 801, 16));
  EXPECT_FALSE(form.Overview->isVisible());

  // A close box and a maximise box; closing this window ends the program.
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_EQ(form.windowType(), Qt::Window);
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form.testAttribute(Qt::WA_QuitOnClose));
  EXPECT_NE(form.minimumSize(), form.maximumSize());
}

TEST_F(WindowTest, MenuFichierWithAccessLettersAndNoShortcut) {
  const QList<QAction*> top = form.menuBar()->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), QString::fromUtf8("&Fichier"));
  EXPECT_EQ(top[0]->menu(), form.Fichier1);
  EXPECT_EQ(top[1]->text(), QString::fromUtf8("&Édition"));
  EXPECT_EQ(top[1]->menu(), form.Edition1);
  EXPECT_EQ(top[2]->text(), QString::fromUtf8("&Affichage"));
  EXPECT_EQ(top[2]->menu(), form.Affichage1);

  // The described items without shortcut keys, then a separator and the two added items.
  const QList<QAction*> items = form.Fichier1->actions();
  const std::vector<QAction*> named = {form.Ouvrirfirmware1, form.ExporterFirmware1, form.N1,
                                       form.ImporterBmp1,    form.SauverFirmware1,   form.N2,
                                       form.Enregistrer1,    form.Quitter1};
  const std::vector<const char*> texts = {"&Ouvrir Firmware", "&Exporter en Bmp", "",
                                          "&Importer Bmp",    "&Sauver Firmware", "",
                                          "E&nregistrer",     "&Quitter"};
  const std::vector<QList<QKeySequence>> keys = {{},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_Q)}};
  ASSERT_EQ(items.size(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(items[i], named[k]);
    EXPECT_EQ(items[i]->isSeparator(), i == 2 || i == 5);
    EXPECT_EQ(items[i]->text(), QString::fromUtf8(texts[k]));
    EXPECT_EQ(items[i]->shortcuts(), keys[k]);
  }
  EXPECT_FALSE(form.Enregistrer1->isEnabled());
  EXPECT_TRUE(form.Quitter1->isEnabled());
}

TEST_F(WindowTest, MenuEditionWithItsShortcutsAndAGridOffAtStart) {
  const QList<QAction*> items = form.Edition1->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0], form.Annuler1);
  EXPECT_EQ(items[1], form.Retablir1);
  EXPECT_TRUE(items[2]->isSeparator());
  EXPECT_EQ(items[3], form.Grilledescellules1);
  EXPECT_EQ(form.Annuler1->text(), QString::fromUtf8("&Annuler"));
  EXPECT_EQ(form.Retablir1->text(), QString::fromUtf8("&Rétablir"));
  EXPECT_EQ(form.Grilledescellules1->text(), QString::fromUtf8("&Grille des cellules"));
  EXPECT_EQ(form.Annuler1->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
  EXPECT_EQ(form.Retablir1->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
  EXPECT_FALSE(form.Annuler1->isEnabled());
  EXPECT_FALSE(form.Retablir1->isEnabled());
  EXPECT_TRUE(form.Grilledescellules1->isCheckable());
  EXPECT_FALSE(form.Grilledescellules1->isChecked());
}

TEST_F(WindowTest, ScrollBarRangeStepsAndKeyboard) {
  QScrollBar* bar = form.ScrollBar1;
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 6608);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->pageStep(), 1);
  EXPECT_TRUE(bar->focusPolicy() & Qt::TabFocus);
  EXPECT_EQ(form.focusWidget(), bar);

  struct Key {
    int key;
    int from;
    int to;
  };
  const Key keys[] = {
      {Qt::Key_Right, 0, 1}, {Qt::Key_Left, 10, 9},       {Qt::Key_Down, 10, 11},
      {Qt::Key_Up, 10, 9},   {Qt::Key_Right, 6608, 6608}, {Qt::Key_Left, 0, 0},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(std::to_string(k.key) + " from " + std::to_string(k.from));
    bar->setValue(k.from);
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_EQ(bar->value(), k.to);
  }

  // The wheel turned towards the user moves forwards, as the down key does.
  bar->setValue(10);
  QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &wheel);
  EXPECT_EQ(bar->value(), 11);
}

TEST_F(WindowTest, ViewShowsFiveTimesEnlargedColumnsAtTheScrollPosition) {
  Choose(form.Ouvrirfirmware1, DemoPath());
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0].toStdString();
  const TBitmap strip = StripOf(DemoPath());
  const uchar* picture = form.Image->Picture().constBits();

  for (int position : {0, 3333, 6608, 1}) {
    SCOPED_TRACE(position);
    form.ScrollBar1->setValue(position);
    EXPECT_EQ(FirstDifference(Shown(), ExpectedView(strip, position)), "");
    EXPECT_EQ(FirstDifference(form.Image->Picture(), ExpectedView(strip, position)), "");
  }
  // The refreshes drew into the one display picture made with the view.
  EXPECT_EQ(form.Image->Picture().constBits(), picture);
}

TEST_F(WindowTest, MovingToThePresentPositionDoesNotRefresh) {
  Choose(form.Ouvrirfirmware1, DemoPath());
  form.ScrollBar1->setValue(100);
  const QImage before = Shown();

  // Another strip opened behind the view's back: only a refresh can show it.
  const std::string other = dir.File("other.hex");
  TBitmap black(kStripWidth, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) black.SetPixel(100, y, kBlack);
  SaveFirm(demo::FirmwareFromStrip(black), other);
  form.Document.Open(other);
  form.ScrollBar1->setValue(100);
  form.ScrollBar1->setSliderPosition(100);
  EXPECT_EQ(FirstDifference(Shown(), before), "");

  form.ScrollBar1->setValue(99);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(black, 99)), "");
}

// An error leaving a command reaches the error box as ErrorBoxText words it (its full stop rule
// has its own test), whole: a message with a NUL in it is not cut there.
TEST_F(WindowTest, ErrorsReachTheErrorBoxWithTheFullStopRule) {
  form.Guarded([] { throw EConvertError("Fichier introuvable"); });
  form.Guarded([] { throw EConvertError("(voir plus haut)"); });
  form.Guarded([] { throw EConvertError(std::string("avant\0après", 12)); });
  ASSERT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("Fichier introuvable."));
  EXPECT_EQ(ui.errors[1], QString::fromUtf8("(voir plus haut)"));
  EXPECT_EQ(ui.errors[2], QString::fromUtf8("avant\0après.", 13));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WindowTest, ErrorsFromOutsideTheCoreAlsoReachTheErrorBox) {
  form.Guarded([] { throw std::runtime_error("plain"); });
  form.Guarded([] { throw std::bad_alloc(); });
  form.Guarded([] { throw 42; });
  ASSERT_EQ(ui.errors.size(), 3u);
  EXPECT_EQ(ui.errors[0], QString::fromUtf8("plain."));
  EXPECT_EQ(ui.errors[1],
            QString::fromUtf8("Erreur système.  Code : 8.\nEspace insuffisant pour traiter "
                              "cette commande."));
  EXPECT_EQ(ui.errors[2], QString::fromUtf8("Erreur inattendue."));
}

}  // namespace
}  // namespace vk::test
