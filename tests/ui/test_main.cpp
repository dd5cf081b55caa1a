// The window suites run on Qt's offscreen platform, with the program's own application settings,
// in a home folder of their own: nothing they do reaches the user's. The Windows build runs
// under Wine, in a prefix of the test's own, on the system's own platform (Qt's offscreen
// platform on Windows has no fonts but those it ships), on the X server Wine draws on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QByteArray>
#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogs.h"

namespace {

// A 1920 x 1080 screen, where the window starts, and a laptop's 1280 x 800 on its right.
constexpr char kScreens[] =
    R"({"screens": [{"name": "vk", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
    R"( {"name": "petit", "x": 1920, "y": 0, "width": 1280, "height": 800,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  if (!vk::SetUpApplication(app)) ADD_FAILURE() << "qtbase_fr.qm is not built into the program";
  return RUN_ALL_TESTS();
#else
  std::string home = (std::filesystem::temp_directory_path() / "vk-home-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) return 1;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  // Qt's offscreen platform, on the screens above (its own would be one of 800 x 600).
  const std::string screens = home + "/screens.json";
  if (std::FILE* f = std::fopen(screens.c_str(), "w")) {
    std::fputs(kScreens, f);
    std::fclose(f);
  }
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screens.c_str());
  vk::UseFrenchLocale();
  int status;
  {
    QApplication app(argc, argv);
    if (!vk::SetUpApplication(app)) {
      ADD_FAILURE() << "qtbase_fr.qm not found (package qt6-translations-l10n)";
    }
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
#endif
}
