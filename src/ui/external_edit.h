// "Modifier dans un éditeur d'images": a picture in a private folder, opened with the desktop's
// own editor for its kind, and watched: each time the editor has written it whole again (in
// place or by a rename over it), the window is told to take it back.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "base/sys_file.h"

namespace vk {

class TExternalEdit : public QObject {
  Q_OBJECT

 public:
  // How long a written file must keep its size and time before it is taken.
  static constexpr int kSettleMilliseconds = 150;
  // The name of its private folders: `vornakelpid-edition-XXXXXX`.
  static constexpr char kFolderName[] = "edition";

  // Removes the private folders of windows that were killed while an edit was under way.
  static void RemoveAbandonedFolders() { RemoveAbandonedPrivateFolders(kFolderName); }

  explicit TExternalEdit(QObject* parent = nullptr);
  ~TExternalEdit() override;

  // A new private folder, and the path of a file `name` in it, for the picture to edit. Ends
  // the watch before. Throws FileFailure.
  QString Prepare(const QString& name);
  // Watches the file that Prepare named, written meanwhile, and opens it with the desktop's
  // editor. Where none could be started, or the desktop has no program for PNG pictures, the
  // watch goes on: the user may open the file by hand.
  enum class TStart { Opened, NoProgram, NotOpened };
  TStart Start();
  // Ends the watch and removes the folder.
  void Stop();
  bool Watching() const { return folder_ != nullptr; }
  const QString& Path() const { return path_; }

 Q_SIGNALS:
  // The file was written again, whole as far as its size and time tell: its new bytes.
  void Written(const QByteArray& bytes);

 private:
  // Whether the desktop names a program for PNG pictures.
  static bool HasPngProgram();
  void Changed();
  void Settle();

  std::unique_ptr<TPrivateFolder> folder_;
  QString path_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  // The file as last looked at, and the bytes last told of or written by us.
  qint64 size_ = -1;
  qint64 time_ = -1;
  QByteArray told_;
};

}  // namespace vk
