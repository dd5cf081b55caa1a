// Drawing in the window, its history, the wheel, the status bar's place, the grid and the
// question before changes are dropped, through the real widgets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "picture/bmp_file.h"
#include "support/bmp_reader.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

class EditingTest : public WindowTest {
 protected:
  // The view's point at the centre of block (column, row).
  static QPointF At(int column, int row) { return QPointF(5 * column + 2, 5 * row + 2); }

  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  // A stroke with `button` through view blocks `points`.
  void Stroke(Qt::MouseButton button, const std::vector<QPoint>& points) {
    Mouse(QEvent::MouseButtonPress, At(points[0].x(), points[0].y()), button, button);
    for (std::size_t i = 1; i < points.size(); ++i) {
      Mouse(QEvent::MouseMove, At(points[i].x(), points[i].y()), Qt::NoButton, button);
    }
    Mouse(QEvent::MouseButtonRelease, At(points.back().x(), points.back().y()), button,
          Qt::NoButton);
    // The mouse goes, and with it the frame around the pixel under it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
  }
  // A wheel event over `widget`: `delta` up and down, or sideways given as a QPoint.
  static void WheelOver(QWidget* widget, QPoint delta, Qt::KeyboardModifiers modifiers,
                        bool inverted = false) {
    const QPointF at(5, 5);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, inverted);
    QApplication::sendEvent(widget, &event);
  }
  void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    WheelOver(&view, QPoint(0, delta), modifiers);
  }
  const TBitmap& Strip() const { return document.StripBitmap(); }
};

TEST_F(EditingTest, NothingIsDrawnBeforeAFirmwareIsOpen) {
  Stroke(Qt::LeftButton, {{3, 3}, {50, 10}});
  EXPECT_TRUE(Strip() == TBitmap(kStripWidth, kStripHeight));
  EXPECT_FALSE(edits.Annuler1->isEnabled());
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(EditingTest, TheLeftButtonDrawsBlackTheRightWhiteAlongTheMouse) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  scrollBar.setValue(1000);
  TBitmap expected = Strip();
  // Rows 2 to 5 of columns 1010 to 1030: a horizontal stroke, then a steep one.
  Stroke(Qt::LeftButton, {{10, 2}, {30, 2}});
  for (int x = 1010; x <= 1030; ++x) expected.SetPixel(x, 2, kBlack);
  Stroke(Qt::RightButton, {{40, 0}, {40, 15}});
  for (int y = 0; y <= 15; ++y) expected.SetPixel(1040, y, kWhite);
  EXPECT_TRUE(Strip() == expected);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(expected, 1000)), "");
  EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(expected, 1000)), "");
  EXPECT_TRUE(edits.Annuler1->isEnabled());
  EXPECT_FALSE(edits.Retablir1->isEnabled());
}

TEST_F(EditingTest, EachStrokeIsOneStepOfUndo) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  const TBitmap opened = Strip();
  Stroke(Qt::LeftButton, {{5, 5}, {20, 9}, {35, 1}});
  const TBitmap once = Strip();
  Stroke(Qt::RightButton, {{0, 15}, {159, 15}});
  const TBitmap twice = Strip();

  edits.Annuler1->trigger();
  EXPECT_TRUE(Strip() == once);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(once, 0)), "");
  edits.Annuler1->trigger();
  EXPECT_TRUE(Strip() == opened);
  EXPECT_FALSE(edits.Annuler1->isEnabled());
  EXPECT_TRUE(edits.Retablir1->isEnabled());
  edits.Retablir1->trigger();
  edits.Retablir1->trigger();
  EXPECT_TRUE(Strip() == twice);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(twice, 0)), "");
  EXPECT_FALSE(edits.Retablir1->isEnabled());
}

// A release that never reached the view (a box opened meanwhile) ends the stroke at the next
// event of the mouse.
TEST_F(EditingTest, AStrokeWhoseReleaseWasLostEnds) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  Mouse(QEvent::MouseButtonPress, At(10, 3), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(20, 3), Qt::NoButton, Qt::NoButton);  // no button held any more
  EXPECT_TRUE(edits.Annuler1->isEnabled());
  const TBitmap after = Strip();
  Mouse(QEvent::MouseMove, At(30, 3), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(Strip() == after);  // no longer drawing
  Stroke(Qt::RightButton, {{10, 3}, {12, 3}});
  EXPECT_EQ(Strip().Pixel(11, 3), kWhite);
}

TEST_F(EditingTest, ExportAndSaveAfterDrawingGiveTheDrawnPixels) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  Stroke(Qt::LeftButton, {{100, 0}, {100, 15}, {150, 15}});
  const TBitmap drawn = Strip();
  Choose(files.ExporterFirmware1, dir.File("drawn.bmp"));
  Choose(files.SauverFirmware1, dir.File("drawn.hex"));
  ASSERT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ReadTestBmp(ReadBytes(dir.File("drawn.bmp"))).picture == drawn);
  EXPECT_TRUE(StripOf(dir.File("drawn.hex")) == drawn);
  EXPECT_EQ(ReadBytes(dir.File("drawn.hex")), FirmToBytes(demo::FirmwareFromStrip(drawn)));
}

TEST_F(EditingTest, TheWheelMovesByCellsAndTenCellsWithShift) {
  const struct {
    int delta;
    Qt::KeyboardModifiers modifiers;
    int from, to;
  } cases[] = {
      {-120, Qt::NoModifier, 0, 16},     {120, Qt::NoModifier, 100, 84},
      {-120, Qt::ShiftModifier, 0, 160}, {-240, Qt::ShiftModifier, 6500, 6608},
      {120, Qt::ShiftModifier, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delta) + " from " + std::to_string(c.from));
    scrollBar.setValue(c.from);
    Wheel(c.delta, c.modifiers);
    EXPECT_EQ(scrollBar.value(), c.to);
  }
  // A fine wheel's half notches add up to one.
  scrollBar.setValue(50);
  Wheel(-60);
  EXPECT_EQ(scrollBar.value(), 50);
  Wheel(-60);
  EXPECT_EQ(scrollBar.value(), 66);
  // The scroll bar keeps its steps of one.
  EXPECT_EQ(scrollBar.singleStep(), 1);
  EXPECT_EQ(scrollBar.pageStep(), 1);
}

// Every way of turning a wheel moves the view the way it moves the scroll bar: a tilting wheel
// or a touchpad swipe sideways, and a device that inverts its deltas.
TEST_F(EditingTest, TheWheelMovesTheViewAsItMovesTheScrollBar) {
  const struct {
    QPoint delta;
    bool inverted;
  } cases[] = {
      {{0, -120}, false}, {{0, 120}, false}, {{-120, 0}, false},
      {{120, 0}, false},  {{0, -120}, true}, {{-120, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.delta.x()) + "," + std::to_string(c.delta.y()) +
                 (c.inverted ? " inverted" : ""));
    scrollBar.setValue(1000);
    WheelOver(&scrollBar, c.delta, Qt::NoModifier, c.inverted);
    const int onTheBar = scrollBar.value() - 1000;
    ASSERT_NE(onTheBar, 0);
    scrollBar.setValue(1000);
    WheelOver(&view, c.delta, Qt::NoModifier, c.inverted);
    const int onTheView = scrollBar.value() - 1000;
    EXPECT_EQ(onTheView, onTheBar * 16) << "a notch is a cell over the view";
  }
}

// The status bar names the pixel under the mouse, and follows when the strip moves under a
// still mouse; before any open it says what to do.
TEST_F(EditingTest, TheStatusBarNamesColumnRowCellLineAndAddress) {
  const QString hint =
      QString::fromUtf8("Fichier › Ouvrir Firmware…, ou déposez un fichier .hex sur la fenêtre");
  EXPECT_EQ(status.PlaceText(), hint);
  Mouse(QEvent::MouseMove, At(34, 5), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(status.PlaceText(), hint);

  Choose(files.Ouvrirfirmware1, DemoPath());
  const TFirm firm = LoadFirm(DemoPath());
  // The address fields of the records, read from the demo firmware's text.
  const auto field = [&firm](int line) { return std::string(firm.Line(line).substr(3, 4)); };
  const struct {
    int position;
    QPoint block;
    std::string text;
  } cases[] = {
      {0, {0, 0}, "Colonne 0, rangée 0 — cellule 0, ligne 1380, adresse 0x0800" + field(1380)},
      {1200,
       {34, 5},
       "Colonne 1234, rangée 5 — cellule 77, ligne 1457, adresse 0x0800" + field(1457)},
      {6608,
       {159, 15},
       "Colonne 6767, rangée 15 — cellule 422, ligne 1804, adresse 0x0801" + field(1804)},
  };
  for (const auto& c : cases) {
    scrollBar.setValue(c.position);
    Mouse(QEvent::MouseMove, At(c.block.x(), c.block.y()), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(status.PlaceText().toStdString(), c.text);
  }
  // The strip moves under the still mouse at block (159, 15): the status bar follows.
  scrollBar.setValue(1199);
  EXPECT_EQ(status.PlaceText().toStdString(),
            "Colonne 1358, rangée 15 — cellule 84, ligne 1464, adresse 0x0800" + field(1464));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  EXPECT_EQ(status.PlaceText(), QString());
}

TEST_F(EditingTest, TheGridIsDrawnOverTheViewOnly) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  scrollBar.setValue(5);  // cells begin at view blocks 11, 27, 43...
  const QImage plain = Shown();
  views.Grilledescellules1->trigger();
  const QImage grid = Shown();
  for (int x = 0; x < 800; ++x) {
    const bool line = x % 5 == 0 && (x / 5 + 5) % 16 == 0;
    EXPECT_EQ(grid.pixel(x, 40) == plain.pixel(x, 40), !line) << x;
  }
  EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(Strip(), 5)), "");
  views.Grilledescellules1->trigger();
  EXPECT_EQ(FirstDifference(Shown(), plain), "");
}

// Closing with changes not yet saved asks; each answer does what it says. "Oui" saves where the
// firmware was opened, without a dialog, as "Enregistrer" does.
TEST_F(EditingTest, ClosingOverChangesAsks) {
  const std::string firmware = dir.File("fw.hex");
  WriteBytes(firmware, ReadBytes(DemoPath()));
  Choose(files.Ouvrirfirmware1, firmware);
  EXPECT_TRUE(form.close());  // nothing changed: no question
  EXPECT_TRUE(ui.questions.empty());

  form.show();
  Stroke(Qt::RightButton, {{0, 15}});  // the ruler's black base line
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  EXPECT_FALSE(form.close());
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0],
            QString::fromUtf8("Le firmware a été modifié. Enregistrer les modifications ?"));

  // The save fails: another name is offered; cancelled, the window stays, and so do the changes.
  ::chmod(firmware.c_str(), 0444);
  ui.AnswerQuestion(TSaveAnswer::Save);
  ui.AnswerOtherName(false);
  EXPECT_FALSE(form.close());
  EXPECT_EQ(ui.otherNames, std::vector<QString>{QString::fromUtf8("Accès au fichier refusé.")});
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(document.Modified());

  ::chmod(firmware.c_str(), 0644);
  ui.AnswerQuestion(TSaveAnswer::Save);
  const TBitmap drawn = Strip();
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(StripOf(firmware) == drawn);
  EXPECT_EQ(ui.dialogs.size(), 1u);  // the open's only

  form.show();
  Stroke(Qt::RightButton, {{2, 15}});
  ui.AnswerQuestion(TSaveAnswer::Discard);
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(StripOf(firmware) == drawn);
  EXPECT_EQ(ui.questions.size(), 4u);
}

// A save in place that cannot write its file offers the save dialog: the firmware goes where the
// user chooses, or stays changed in the window; the file that could not be written is left as it
// was.
TEST_F(EditingTest, AFailedSaveInPlaceOffersAnotherName) {
  const std::string firmware = dir.File("fw.hex");
  WriteBytes(firmware, ReadBytes(DemoPath()));
  Choose(files.Ouvrirfirmware1, firmware);
  Stroke(Qt::RightButton, {{0, 15}});
  const TBitmap drawn = Strip();
  ::chmod(firmware.c_str(), 0444);

  // Declined, or the dialog cancelled: nothing is written, the changes stay.
  ui.AnswerOtherName(false);
  files.Enregistrer1->trigger();
  ui.AnswerOtherName(true);
  ui.Answer(std::nullopt);
  files.Enregistrer1->trigger();
  EXPECT_EQ(ui.otherNames.size(), 2u);
  EXPECT_TRUE(document.Modified());
  EXPECT_EQ(ReadBytes(firmware), ReadBytes(DemoPath()));
  EXPECT_EQ(ui.dialogs.back().filter, QStringLiteral("Firmware (*.hex)"));
  EXPECT_EQ(ui.dialogs.back().fileName, QString::fromStdString(firmware));

  // A name that fails again is offered again; then saved where chosen, which becomes the
  // firmware's file.
  ui.AnswerOtherName(true);
  ui.Answer(dir.File("no/such/folder.hex"));
  ui.AnswerOtherName(true);
  ui.Answer(dir.File("copy.hex"));
  files.Enregistrer1->trigger();
  ASSERT_EQ(ui.otherNames.size(), 4u);
  EXPECT_EQ(ui.otherNames[3], QString::fromUtf8("Nom de fichier incorrect."));
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.FileName(), dir.File("copy.hex"));
  EXPECT_TRUE(StripOf(dir.File("copy.hex")) == drawn);
  EXPECT_EQ(ReadBytes(firmware), ReadBytes(DemoPath()));

  // "Sauver Firmware" keeps its error box.
  ui.Answer(firmware);
  form.SauverFirmware1Click();
  EXPECT_EQ(ui.errors, std::vector<QString>{QString::fromUtf8("Accès au fichier refusé.")});
  EXPECT_EQ(ui.otherNames.size(), 4u);
  ::chmod(firmware.c_str(), 0644);
}

// Opening over changes not yet saved asks first; "Annuler" keeps everything.
TEST_F(EditingTest, OpeningOverChangesAsks) {
  Choose(files.Ouvrirfirmware1, DemoPath());
  Stroke(Qt::RightButton, {{0, 15}, {20, 15}});
  const TBitmap drawn = Strip();
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  files.Ouvrirfirmware1->trigger();  // no dialog is shown
  EXPECT_EQ(ui.dialogs.size(), 1u);
  EXPECT_TRUE(Strip() == drawn);

  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_TRUE(Strip() == StripOf(DemoPath()));
  EXPECT_FALSE(edits.Annuler1->isEnabled());
  EXPECT_EQ(ui.questions.size(), 2u);
}

}  // namespace
}  // namespace vk::test
