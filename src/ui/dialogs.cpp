#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTranslator>

namespace vk {
namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* parent) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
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
  box.setDefaultSuffix(QString());
  box.setNameFilter(dialog.Filter);
  if (!dialog.FileName.isEmpty()) box.selectFile(dialog.FileName);

  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = QFileInfo(chosen.first()).absoluteFilePath();
  return true;
}

void TQtFormUi::ShowError(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::Critical, text, parent);
}

void TQtFormUi::ShowMessage(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::NoIcon, text, parent);
}

bool InstallFrenchTranslation(QCoreApplication& app) {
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
