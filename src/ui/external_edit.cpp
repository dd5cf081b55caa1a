#include "external_edit.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "core_path.h"

namespace vk {

TExternalEdit::TExternalEdit(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &TExternalEdit::Settle);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TExternalEdit::Changed);
  // A save by rename replaces the file watched: the folder tells of it.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TExternalEdit::Changed);
}

TExternalEdit::~TExternalEdit() { Stop(); }

QString TExternalEdit::Prepare(const QString& name) {
  Stop();
  folder_ = std::make_unique<TPrivateFolder>(kFolderName);
  path_ = FromCorePath(folder_->Path()) + u'/' + name;
  return path_;
}

TExternalEdit::TStart TExternalEdit::Start() {
  if (!folder_) return TStart::NotOpened;
  QFile file(path_);
  told_ = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  const QFileInfo info(path_);
  size_ = info.size();
  time_ = info.lastModified().toMSecsSinceEpoch();
  watcher_.addPath(QFileInfo(path_).absolutePath());
  watcher_.addPath(path_);
  if (!HasPngProgram()) return TStart::NoProgram;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path_)) ? TStart::Opened
                                                                : TStart::NotOpened;
}

bool TExternalEdit::HasPngProgram() {
#ifdef Q_OS_WIN
  // The system's own call fails where no program is registered: openUrl tells.
  return true;
#else
  // xdg-open starts, and then finds nothing to open a PNG picture with: asked first.
  QProcess query;
  query.start(QStringLiteral("xdg-mime"),
              {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("image/png")});
  if (!query.waitForFinished(2000) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0) {
    return true;  // no answer: let xdg-open try
  }
  return !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

void TExternalEdit::Stop() {
  settle_.stop();
  if (const QStringList watched = watcher_.files() + watcher_.directories(); !watched.isEmpty()) {
    watcher_.removePaths(watched);
  }
  folder_.reset();
  path_.clear();
  told_.clear();
}

void TExternalEdit::Changed() {
  if (!folder_) return;
  // The file renamed over the old one is another file: watched again, also where the watcher
  // still lists the old one.
  if (QFileInfo::exists(path_)) {
    if (watcher_.files().contains(path_)) watcher_.removePath(path_);
    watcher_.addPath(path_);
  }
  settle_.start();
}

void TExternalEdit::Settle() {
  if (!folder_) return;
  const QFileInfo info(path_);
  if (!info.exists()) return;  // between a removal and a rename: the rename tells
  const qint64 size = info.size();
  const qint64 time = info.lastModified().toMSecsSinceEpoch();
  if (size != size_ || time != time_) {
    // Still being written: looked at again once it has kept still.
    size_ = size;
    time_ = time;
    settle_.start();
    return;
  }
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  if (bytes == told_) return;
  told_ = bytes;
  Q_EMIT Written(bytes);
}

}  // namespace vk
