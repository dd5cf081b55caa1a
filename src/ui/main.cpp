// Starts the window and runs until it is closed.
#include <QApplication>
#include <cstdio>

#include "dialogs.h"
#include "main_window.h"

int main(int argc, char** argv) {
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  if (!vk::SetUpApplication(app)) {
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
