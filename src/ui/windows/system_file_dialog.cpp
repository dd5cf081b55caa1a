#include "windows/system_file_dialog.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformdialoghelper.h>
#include <QtGui/qpa/qplatformtheme.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace vk {

std::optional<QString> ExecuteSystemFileDialog(const TFileDialog& dialog, const QString& offered,
                                               const QString& entry, QWidget* parent) {
  QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
  if (theme == nullptr || !theme->usePlatformNativeDialog(QPlatformTheme::FileDialog)) {
    return std::nullopt;
  }
  std::unique_ptr<QPlatformFileDialogHelper> helper(static_cast<QPlatformFileDialogHelper*>(
      theme->createPlatformDialogHelper(QPlatformTheme::FileDialog)));
  if (!helper) return std::nullopt;

  const QStringList entries = dialog.Filter.split(QStringLiteral(";;"));
  auto options = QFileDialogOptions::create();
  options->setAcceptMode(dialog.Kind() == TDialogKind::Open ? QFileDialogOptions::AcceptOpen
                                                            : QFileDialogOptions::AcceptSave);
  // Also for opening: a missing file is reported by the command that reads it. A save asks
  // the system's own question before it replaces a file, and adds no extension to a typed name.
  options->setFileMode(QFileDialogOptions::AnyFile);
  options->setNameFilters(entries);
  if (!dialog.Title.isEmpty()) options->setWindowTitle(dialog.Title);
  options->setInitiallySelectedNameFilter(entry.isEmpty() ? entries.value(0) : entry);
  if (!offered.isEmpty()) {
    const QFileInfo info(offered);
    options->setInitialDirectory(QUrl::fromLocalFile(info.absolutePath()));
    options->setInitiallySelectedFiles({QUrl::fromLocalFile(info.absoluteFilePath())});
  } else {
    // Before any choice, the folder of the firmware open for a save, else the folder the program
    // started in, as Qt's own dialog does: started from Explorer, the one that holds it and
    // demo.hex.
    options->setInitialDirectory(
        QUrl::fromLocalFile(dialog.Folder.isEmpty() ? QDir::currentPath() : dialog.Folder));
  }
  helper->setOptions(options);

  bool accepted = false;
  QObject::connect(helper.get(), &QPlatformDialogHelper::accept, [&accepted] { accepted = true; });
  QWindow* owner = parent != nullptr ? parent->window()->windowHandle() : nullptr;
  if (!helper->show(Qt::Dialog, Qt::ApplicationModal, owner)) return std::nullopt;
  helper->exec();
  helper->hide();
  if (!accepted) return QString();
  const QList<QUrl> chosen = helper->selectedFiles();
  if (chosen.isEmpty()) return QString();
  return QFileInfo(chosen.first().toLocalFile()).absoluteFilePath();
}

}  // namespace vk
