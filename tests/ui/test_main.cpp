// The window suites run on Qt's offscreen platform, with the program's own application settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include "dialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  if (!vk::SetUpApplication(app)) {
    ADD_FAILURE() << "qtbase_fr.qm not found (package qt6-translations-l10n)";
  }
  return RUN_ALL_TESTS();
}
