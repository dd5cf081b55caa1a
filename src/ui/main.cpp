// Starts the window and runs until it is closed.
#include <QApplication>
#include <cstdio>

#include "base/sys_file.h"
#include "dialogs.h"
#include "main_window.h"
#include "messages.h"

int main(int argc, char** argv) {
  // A save past the file size limit or into a closed pipe fails with an error box instead of
  // ending the program; an ending signal removes the temporary file of a save under way.
  vk::SetUpSignals();
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  if (!vk::SetUpApplication(app)) std::fputs(vk::text::kNoTranslation, stderr);

  vk::TQtFormUi ui;
  vk::TForm1 Form1(ui);
  Form1.show();
  return QApplication::exec();
}
