// The file dialogs on Windows: the system's own, as Windows programs have them.
#pragma once
#include <QString>
#include <optional>

#include "dialogs.h"

class QWidget;

namespace vk {

// Shows the system's file dialog for `dialog`, opened on `offered` (a full path, or empty) under
// the filter entry `entry` (or the first). Answers the chosen full path, an empty string when the
// user cancels, or nothing when the platform has no file dialog of its own (Qt's minimal
// or offscreen platform), for the caller to show Qt's. Unlike a QFileDialog, it writes nothing
// into the registry: Qt's dialog keeps its history and last folder there at every close.
std::optional<QString> ExecuteSystemFileDialog(const TFileDialog& dialog, const QString& offered,
                                               const QString& entry, QWidget* parent);

}  // namespace vk
