// Starts the window and runs until it is closed.
#include <QApplication>
#include <csignal>
#include <cstdio>

#include "dialogs.h"
#include "main_window.h"

int main(int argc, char** argv) {
  // A save past the file size limit fails with an error box instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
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
