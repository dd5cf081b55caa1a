// "Modifier dans un éditeur d'images" for real: on an X server, the desktop opens the picture
// with the editor that the test's own home registers for PNG pictures (a desktop entry and
// mimeapps.list, read by xdg-open); that editor is a small script that changes the picture
// and saves it, by a rename, then in place, with a broken save between.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dialogs.h"
#include "main_window.h"
#include "support/missing.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

std::string gHome;  // the test's home, where the editor is registered

// The editor: inverts a 3 x 3 block at (1, 1) and saves by a rename; then writes a file that is
// no picture in place; then inverts a block at (10, 1) of its first save and writes that in
// place. Each step waits for the file it is told to go on with.
constexpr char kEditor[] = R"(#!/usr/bin/python3
import os, sys, time
from PIL import Image
path = sys.argv[1]
folder = os.path.dirname(path)
def step(name):
    for _ in range(300):
        if os.path.exists(os.path.join(os.environ["VK_STEPS"], name)):
            return
        time.sleep(0.05)
    sys.exit(1)
def inverted(picture, x0):
    picture = picture.convert("RGB")
    for y in range(1, 4):
        for x in range(x0, x0 + 3):
            r, g, b = picture.getpixel((x, y))
            picture.putpixel((x, y), (255, 255, 255) if (r, g, b) == (0, 0, 0) else (0, 0, 0))
    return picture
first = inverted(Image.open(path), 1)
first.save(os.path.join(folder, ".saving.png"))
os.replace(os.path.join(folder, ".saving.png"), path)
step("broken")
with open(path, "wb") as f:
    f.write(b"\x89PNG pas une image")
step("again")
second = inverted(first, 10)
with open(path, "r+b") as f:
    f.truncate(0)
    second.save(f, "PNG")
)";

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the event loop until `done`, or ten seconds.
bool Eventually(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 10000) return false;
    QTest::qWait(50);
  }
  return true;
}

class LiveEditTest : public WindowTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      VK_SKIP_MISSING("an X server (run under xvfb-run, Debian's xvfb)");
    }
    ::setenv("VK_STEPS", dir.File("").c_str(), 1);
    Choose(files.Ouvrirfirmware1, DemoPath());
    ASSERT_TRUE(ui.errors.empty());
  }
  void Go(const char* step) { WriteText(dir.File(step), ""); }
  bool Black(int x, int y) const { return document.StripBitmap().Pixel(x, y) == kBlack; }
};

TEST_F(LiveEditTest, TheEditorsSavesComeBackAsStepsOfTheHistory) {
  const TBitmap opened = document.StripBitmap();
  editor.ModifierEditeur1->trigger();
  ASSERT_TRUE(editor.ExternalEditor->Watching());
  const std::string folder = std::filesystem::path(editor.ExternalEditor->Path().toStdString()).parent_path();
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // A save by rename: the view shows it, with no click.
  ASSERT_TRUE(Eventually([&] { return Black(2, 2) != (opened.Pixel(2, 2) == kBlack); }));
  EXPECT_EQ(status.NoteText(), QString::fromUtf8("Image reprise de l'éditeur (9 points changés)"));
  const TBitmap first = document.StripBitmap();
  EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(first, 0)), "");

  // A broken save is told, and changes nothing.
  Go("broken");
  ASSERT_TRUE(Eventually([&] { return status.NoteText().startsWith(
                                   AsShown("Image de l'éditeur non reprise : ")); }));
  EXPECT_TRUE(document.StripBitmap() == first);

  // The next save, in place, is taken.
  Go("again");
  ASSERT_TRUE(Eventually([&] { return Black(11, 2) != (opened.Pixel(11, 2) == kBlack); }));
  EXPECT_EQ(status.NoteText(), QString::fromUtf8("Image reprise de l'éditeur (9 points changés)"));

  // One undo takes the last save back.
  edits.Annuler1->trigger();
  EXPECT_TRUE(document.StripBitmap() == first);

  // Another open ends the watch and removes the folder.
  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_FALSE(editor.ExternalEditor->Watching());
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(LiveEditTest, SelectedCellsAreEditedAlone) {
  tools.Action(TToolKind::Select)->trigger();
  scrollBar.setValue(0);
  // Cells 2 and 3, chosen in the overview.
  views.Apercudescellules1->trigger();
  QTest::mouseClick(&overview, Qt::LeftButton, {}, overview.CellRect(2).center());
  QTest::mouseClick(&overview, Qt::LeftButton, Qt::ShiftModifier,
                    overview.CellRect(3).center());
  ASSERT_EQ(selection.Region(), (TRegion{32, 0, 32, 16}));
  const TBitmap opened = document.StripBitmap();
  editor.ModifierEditeur1->trigger();
  EXPECT_TRUE(editor.ExternalEditor->Path().endsWith(QStringLiteral("/cellules-2-3.png")));
  ASSERT_TRUE(Eventually([&] { return !(document.StripBitmap() == opened); }));
  TBitmap expected = opened;
  for (int y = 1; y < 4; ++y) {
    for (int x = 33; x < 36; ++x) expected.SetPixel(x, y, opened.Pixel(x, y) == kBlack ? kWhite : kBlack);
  }
  EXPECT_TRUE(document.StripBitmap() == expected);
  // The editor's last save, in place, into the same cells.
  Go("broken");
  Go("again");
  ASSERT_TRUE(Eventually([&] {
    return document.StripBitmap().Pixel(43, 2) != expected.Pixel(43, 2);
  }));
  // Closing ends the watch and removes the folder.
  const std::string folder = std::filesystem::path(editor.ExternalEditor->Path().toStdString()).parent_path();
  ui.AnswerQuestion(TSaveAnswer::Discard);
  form.close();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace vk::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string home = (std::filesystem::temp_directory_path() / "vk-live-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) return 1;
  vk::test::gHome = home;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  // Not a known desktop: xdg-open then reads mimeapps.list and the desktop entries itself.
  ::unsetenv("XDG_CURRENT_DESKTOP");
  ::unsetenv("DESKTOP_SESSION");
  ::unsetenv("KDE_FULL_SESSION");
  ::unsetenv("GNOME_DESKTOP_SESSION_ID");
  std::filesystem::create_directories(home + "/.config");
  std::filesystem::create_directories(home + "/.local/share/applications");
  vk::test::WriteText(home + "/editor.py", vk::test::kEditor);
  std::filesystem::permissions(home + "/editor.py", std::filesystem::perms::owner_all);
  vk::test::WriteText(home + "/.local/share/applications/vk-test-editor.desktop",
                      "[Desktop Entry]\nType=Application\nName=Test editor\nExec=" + home +
                          "/editor.py %f\nMimeType=image/png;\n");
  vk::test::WriteText(home + "/.config/mimeapps.list",
                      "[Default Applications]\nimage/png=vk-test-editor.desktop\n");
  if (std::getenv("DISPLAY") != nullptr) qputenv("QT_QPA_PLATFORM", "xcb");
  vk::UseFrenchLocale();
  int status;
  {
    QApplication app(argc, argv);
    vk::SetUpApplication(app);
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}
