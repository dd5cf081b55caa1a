// What the window shows of a French text: with its no-break spaces before the signs and inside
// « », so that no line starts with a sign where a box, a label or the status bar wraps or cuts it.
#pragma once

#include <QString>

#include "base/french.h"

namespace vk {

inline QString FrenchShown(const QString& text) {
  return QString::fromStdString(FrenchSpaced(text.toStdString()));
}

}  // namespace vk
