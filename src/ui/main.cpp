// Starts the window and runs until it is closed.
#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/sys_file.h"
#include "dialogs.h"
#include "external_edit.h"
#include "main_window.h"
#include "window_texts.h"

namespace {

// Qt's messages while the application starts, told once it has started.
std::vector<QString> gHeldMessages;

#ifdef Q_OS_WIN
constexpr char kCompanion[] = "vornakelpid-cli.exe";
#else
constexpr char kCompanion[] = "vornakelpid-cli";
#endif

// Where the companion is: beside the program once installed or unpacked, in its own folder of a
// build tree. Asked while the application starts, once it knows its own path.
std::string CompanionPath() {
  if (QCoreApplication::instance() == nullptr) return kCompanion;
  const std::filesystem::path folder(QCoreApplication::applicationDirPath().toStdU16String());
  std::error_code error;
  for (const std::string& relative :
       {std::string(kCompanion), "../cli/" + std::string(kCompanion)}) {
    const std::filesystem::path candidate = folder / relative;
    if (std::filesystem::exists(candidate, error)) {
      const std::u8string found = candidate.lexically_normal().u8string();
      return std::string(found.begin(), found.end());
    }
  }
  return kCompanion;
}

// Qt ends the program when no display can be opened, with an English message and an abort:
// the user is told in French instead, and the program ends with status 1.
void StartingMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    gHeldMessages.push_back(qFormatLogMessage(type, context, message));
    return;
  }
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasX = x != nullptr && *x != '\0';
  const bool hasWayland = wayland != nullptr && *wayland != '\0';
  const std::string text =
      vk::text::NoDisplayText(hasX         ? vk::text::XServerNotAnsweringText(x)
                              : hasWayland ? vk::text::WaylandNotAnsweringText(wayland)
                                           : std::string(vk::text::kNoDisplayVariable),
                              CompanionPath());
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // A save past the file size limit or into a closed pipe fails with an error box instead of
  // ending the program; an ending signal removes the temporary file of a save under way.
  vk::SetUpSignals();
  // What a killed window left in the temporary folder goes before this one makes its own.
  vk::TExternalEdit::RemoveAbandonedFolders();
  vk::UseFrenchLocale();
  const QtMessageHandler qtDefault = qInstallMessageHandler(StartingMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtDefault);
  for (const QString& held : gHeldMessages) std::fprintf(stderr, "%s\n", qPrintable(held));
  gHeldMessages.clear();
  if (!vk::SetUpApplication(app)) std::fputs(vk::text::kNoTranslation, stderr);

  vk::TQtFormUi ui;
  vk::TForm1 Form1(ui);
  Form1.show();
  // A firmware named on the command line opens once the window is up, so that an error shows
  // over it.
  QStringList files = QApplication::arguments();
  files.removeFirst();
  if (files.size() > 1) std::fputs(vk::text::kOneFileOnly, stderr);
  if (!files.isEmpty()) {
    QTimer::singleShot(0, &Form1,
                       [&Form1, first = files.front()] { Form1.OpenGivenFirmware(first); });
  }
  return QApplication::exec();
}
