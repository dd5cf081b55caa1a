// The window suites run on Qt's offscreen platform, with the program's own application settings,
// in a home folder of their own: nothing they do reaches the user's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QByteArray>
#include <filesystem>
#include <string>

#include "dialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string home = (std::filesystem::temp_directory_path() / "vk-home-XXXXXX").string();
  if (::mkdtemp(home.data()) == nullptr) return 1;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
}
