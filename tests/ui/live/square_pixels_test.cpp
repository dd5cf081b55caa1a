// The strip's squares as a screen at 125, 150 or 175 % shows them: on an X server at the scale
// that QT_SCALE_FACTOR gives, or on Windows at the system's DPI, the window's own pixels are read
// back from the display, and every run of black or white squares, across and down, must be a
// whole number of one square's size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs.h"
#include "main_window.h"
#include "support/missing.h"
#include "widgets/device_pixels.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

bool BlackOrWhite(QRgb c) { return (c & 0xFFFFFFu) == 0 || (c & 0xFFFFFFu) == 0xFFFFFFu; }

// The lengths of the runs of one colour along a line of pixels, those between two other runs of
// black or white only: the first and last may be cut by the edge of what is read.
std::vector<int> InnerRuns(const std::vector<QRgb>& line) {
  struct TRun {
    QRgb colour;
    int length;
  };
  std::vector<TRun> runs;
  for (QRgb c : line) {
    if (!runs.empty() && runs.back().colour == c) {
      ++runs.back().length;
    } else {
      runs.push_back({c, 1});
    }
  }
  std::vector<int> inner;
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    if (BlackOrWhite(runs[i].colour) && BlackOrWhite(runs[i - 1].colour) &&
        BlackOrWhite(runs[i + 1].colour)) {
      inner.push_back(runs[i].length);
    }
  }
  return inner;
}

// Every inner run across and down `area` of `shot`: "" when each is a multiple of `side`, else
// the first that is not.
std::string UnevenRun(const QImage& shot, const QRect& area, int side, int* counted) {
  const QRect r = area & shot.rect();
  *counted = 0;
  const auto check = [&](const std::vector<QRgb>& line, const std::string& where) {
    for (int length : InnerRuns(line)) {
      ++*counted;
      if (length % side != 0) return where + " : " + std::to_string(length) + " pixels";
    }
    return std::string();
  };
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::vector<QRgb> line;
    for (int x = r.left(); x <= r.right(); ++x) line.push_back(shot.pixel(x, y));
    if (std::string uneven = check(line, "row " + std::to_string(y)); !uneven.empty())
      return uneven;
  }
  for (int x = r.left(); x <= r.right(); ++x) {
    std::vector<QRgb> line;
    for (int y = r.top(); y <= r.bottom(); ++y) line.push_back(shot.pixel(x, y));
    if (std::string uneven = check(line, "column " + std::to_string(x)); !uneven.empty()) {
      return uneven;
    }
  }
  return "";
}

class SquarePixelsTest : public WindowTest {
 protected:
  void SetUp() override {
    const QString platform = QGuiApplication::platformName();
    if (platform != QStringLiteral("xcb") && platform != QStringLiteral("windows")) {
      VK_SKIP_MISSING("an X server (run under xvfb-run, Debian's xvfb)");
    }
    Choose(files.Ouvrirfirmware1, DemoPath());
    ASSERT_TRUE(ui.errors.empty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  qreal Scale() const { return form.devicePixelRatioF(); }

  // The window's pixels as the X server holds them.
  QImage Screen() {
    // What was asked to be drawn reaches the server, after the window took its size: the same
    // pixels twice in a row.
    QImage shot;
    for (int i = 0; i < 20; ++i) {
      QTest::qWait(200);
      QImage now =
          form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
      if (now == shot) break;
      shot = std::move(now);
    }
    if (const char* keep = std::getenv("VK_KEEP_SHOT")) shot.save(QString::fromUtf8(keep));
    return shot;
  }

  // A widget's device pixels in the window's, one pixel in from its edges. Without a window
  // manager, the X window can be left a few device pixels wider than what Qt paints into it
  // after the window grows; those stay black on the server, the menu bar's row too, and are
  // left out.
  QRect DeviceArea(const QWidget& widget, const QImage& shot) const {
    const QRect logical(widget.mapTo(&form, QPoint(0, 0)), widget.size());
    int painted = shot.width();
    while (painted > 0 && (shot.pixel(painted - 1, 0) & 0xFFFFFFu) == 0) --painted;
    QRect area = LogicalToDevice(logical, Scale()).adjusted(1, 1, -1, -1);
    area.setRight(std::min(area.right(), painted - 2));
    return area;
  }
};

TEST_F(SquarePixelsTest, EveryRunOfTheViewIsAWholeNumberOfSquares) {
  // 5x: the whole number of device pixels nearest 5 times the scale, and the size the user sees.
  struct TAtScale {
    qreal scale;
    int side;
    const char* zoom;
  };
  const TAtScale kAtScales[] = {
      {1.25, 6, "Zoom 4,8x"}, {1.5, 8, "Zoom 5,3x"}, {1.75, 9, "Zoom 5,1x"}};
  const auto at = std::find_if(std::begin(kAtScales), std::end(kAtScales), [&](const TAtScale& a) {
    return std::abs(a.scale - Scale()) < 1e-6;
  });
  ASSERT_NE(at, std::end(kAtScales)) << "a scale of " << Scale();
  const int side = at->side;
  EXPECT_EQ(view.Pitch(), side);
  EXPECT_EQ(status.ZoomText(), QString::fromUtf8(at->zoom));
  int runs = 0;
  const QImage shot = Screen();
  EXPECT_EQ(UnevenRun(shot, DeviceArea(view, shot), side, &runs), "");
  EXPECT_GT(runs, 1000);  // the demo's glyphs were read, not an empty view
  // The 16 rows fit in the view.
  EXPECT_GE(view.height() * Scale(), kStripHeight * side);
}

TEST_F(SquarePixelsTest, ThePointGridFallsBetweenSquaresEveryOneOfThem) {
  views.GrilleDesPoints->trigger();
  views.ZoomAvant1->trigger();
  views.ZoomAvant1->trigger();
  views.ZoomAvant1->trigger();
  ASSERT_EQ(view.Zoom(), 10);
  const int side = DeviceZoom(10, Scale());
  const QImage shot = Screen();
  const QRect area = DeviceArea(view, shot);
  // Along a row through the strip's middle: a grey line of one device pixel every square.
  const int y = area.top() + view.Top() + 8 * side + side / 2;
  std::vector<int> lines;
  for (int x = area.left(); x <= area.right(); ++x) {
    if ((shot.pixel(x, y) & 0xFFFFFFu) == 0x8C8C8Cu) lines.push_back(x);
  }
  ASSERT_GT(lines.size(), 20u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i] - lines[i - 1], side) << "after the line at " << lines[i - 1];
  }
}

TEST_F(SquarePixelsTest, EveryRunOfTheOverviewIsAWholeNumberOfSquares) {
  views.Apercudescellules1->trigger();
  ASSERT_TRUE(overview.isVisible());
  const int side = DeviceZoom(TCellOverview::kScale, Scale());
  int runs = 0;
  const QImage shot = Screen();
  EXPECT_EQ(UnevenRun(shot, DeviceArea(overview, shot), side, &runs), "");
  EXPECT_GT(runs, 1000);
}

TEST_F(SquarePixelsTest, EveryRunOfTheTextPreviewIsAWholeNumberOfSquares) {
  WriteBytes(dir.File("chars.tbl"), "00=A\n01=B\n02=C\n03=D\n");
  Choose(files.OuvrirTable, dir.File("chars.tbl"));
  views.ApercuDuTexte->trigger();
  ASSERT_TRUE(preview.isVisible());
  preview.Entry().setPlainText(QStringLiteral("ABCD DCBA"));
  const int side = DeviceZoom(kDefaultZoom, Scale());
  int runs = 0;
  const QImage shot = Screen();
  EXPECT_EQ(UnevenRun(shot, DeviceArea(preview.Drawing(), shot), side, &runs), "");
  EXPECT_GT(runs, 200);
}

}  // namespace
}  // namespace vk::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
  if (std::getenv("DISPLAY") != nullptr) qputenv("QT_QPA_PLATFORM", "xcb");
#endif
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  vk::SetUpApplication(app);
  return RUN_ALL_TESTS();
}
