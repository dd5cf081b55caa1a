// What the mouse's buttons paint, for the tool bar: "Gauche" and a black square, "Droit" and a
// white one.
#pragma once

#include <QWidget>

namespace vk {

class TButtonColours : public QWidget {
 public:
  explicit TButtonColours(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vk
