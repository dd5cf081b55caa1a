#include "dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <clocale>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTranslator>

namespace vk {
namespace {

enum class TPlace { OverParent, ScreenCentre };

void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* parent, TPlace place) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  if (place == TPlace::ScreenCentre && box.screen() != nullptr) {
    // A box placed by hand is not centred over its parent again when shown.
    box.adjustSize();
    box.move(box.screen()->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

}  // namespace

bool TQtFormUi::Execute(TFileDialog& dialog, QWidget* parent) {
  QFileDialog box(parent);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setAcceptMode(dialog.Kind() == TDialogKind::Open ? QFileDialog::AcceptOpen
                                                       : QFileDialog::AcceptSave);
  // Also for opening: a missing file is reported by the command that reads it.
  box.setFileMode(QFileDialog::AnyFile);
  box.setNameFilter(dialog.Filter);
  if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);

  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = QFileInfo(chosen.first()).absoluteFilePath();
  return true;
}

void TQtFormUi::ShowError(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::Critical, text, parent, TPlace::OverParent);
}

void TQtFormUi::ShowMessage(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::NoIcon, text, parent, TPlace::ScreenCentre);
}

void UseFrenchLocale() {
  // Qt takes its locale from the environment and formats with its own data, so the system
  // need not have a French locale installed.
  qputenv("LC_ALL", "fr_FR.UTF-8");
}

bool SetUpApplication(QCoreApplication& app) {
  // Where the system does have the French locale, the C library keeps its plain numbers.
  std::setlocale(LC_NUMERIC, "C");
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("vornakelpid"));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_fr"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vk
