// File names between Qt and the core. The core takes a name as the file system's bytes on Linux
// and as UTF-8 on Windows, where it hands it to the wide calls in UTF-16; QFile's local 8-bit
// form would be the ANSI code page there, in which most names cannot be written.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace vk {

inline std::string CorePath(const QString& path) {
#ifdef Q_OS_WIN
  // With the system's separators, as messages show the name.
  return QDir::toNativeSeparators(path).toStdString();
#else
  return QFile::encodeName(path).toStdString();
#endif
}

inline QString FromCorePath(const std::string& path) {
#ifdef Q_OS_WIN
  return QString::fromStdString(path);
#else
  return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

}  // namespace vk
