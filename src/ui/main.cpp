// Starts the window and runs until it is closed.
#include <QApplication>
#include <cstdio>

#include "dialogs.h"
#include "main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The caption must stay exactly the window's own: no application display name is set, since
  // Qt would append it to the window title.
  QApplication::setApplicationName(QString::fromUtf8(vk::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("vornakelpid"));
  if (!vk::InstallFrenchTranslation(app)) {
    std::fputs(
        "vornakelpid : traduction française de Qt introuvable (paquet "
        "qt6-translations-l10n), les dialogues de Qt resteront en anglais.\n",
        stderr);
  }

  vk::TQtFormUi ui;
  vk::TForm1 Form1(ui);
  Form1.show();
  return QApplication::exec();
}
