#include "main_window.h"

#include <QAction>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "base/sys_file.h"
#include "messages.h"

namespace vk {

namespace {

constexpr int kLeft = 278;
constexpr int kTop = 215;

// Strip colours are 0x00RRGGBB; the display picture wants its top byte set.
constexpr QRgb kOpaque = 0xFF000000u;

}  // namespace

TImageView::TImageView(QWidget* parent)
    : QWidget(parent), picture_(kViewWidth, kViewHeight, QImage::Format_RGB32) {
  picture_.fill(Qt::white);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    const bool forwards = (key == Qt::Key_Right) != isRightToLeft();
    triggerAction(forwards ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
    return;
  }
  QScrollBar::keyPressEvent(event);
}

TForm1::TForm1(TFormUi& ui, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      ui_(ui) {
  setWindowTitle(QString::fromUtf8(text::kCaption));

  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight);
  Image = new TImageView(client);
  Image->setGeometry(0, 0, kViewWidth, kViewHeight);
  ScrollBar1 = new TScrollBar(Qt::Horizontal, client);
  ScrollBar1->setGeometry(0, kViewHeight, kClientWidth, kScrollBarHeight);
  ScrollBar1->setRange(0, kLastPosition);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  setCentralWidget(client);
  ScrollBar1->setFocus();

  createActions();
  // The window takes the size of the menu bar and the client area, and keeps it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  move(kLeft, kTop);

  // valueChanged fires only when the position really changes.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);

  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createActions() {
  MainMenu1 = menuBar();
  // The menu stays inside the window, where the layout expects it.
  MainMenu1->setNativeMenuBar(false);
  Fichier1 = MainMenu1->addMenu(QString::fromUtf8(text::kMenuFichier));

  const auto add = [this](const char* caption, void (TForm1::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    connect(action, &QAction::triggered, this, handler);
    Fichier1->addAction(action);
    return action;
  };
  Ouvrirfirmware1 = add(text::kOuvrirFirmware, &TForm1::Ouvrirfirmware1Click);
  ExporterFirmware1 = add(text::kExporterEnBmp, &TForm1::ExporterFirmware1Click);
  N1 = Fichier1->addSeparator();
  ImporterBmp1 = add(text::kImporterBmp, &TForm1::ImporterBmp1Click);
  SauverFirmware1 = add(text::kSauverFirmware, &TForm1::SauverFirmware1Click);
}

void TForm1::updateActions() {
  // Everything but opening needs a firmware; once one is held it stays held.
  const bool held = Document.IsOpen();
  ExporterFirmware1->setEnabled(held);
  ImporterBmp1->setEnabled(held);
  SauverFirmware1->setEnabled(held);
}

void TForm1::FormCreate() {
  ViewBitmap = TBitmap(kViewColumns, kStripHeight);
  updateActions();
  ScrollBar1Change();
}

void TForm1::ScrollBar1Change() {
  Guarded([this] {
    const int position = ScrollBar1->value();
    const TBitmap& strip = Document.StripBitmap();
    for (int y = 0; y < kStripHeight; ++y) {
      std::copy_n(strip.Row(y) + position, kViewColumns, ViewBitmap.Row(y));
    }

    QImage& picture = Image->Picture();
    for (int y = 0; y < kStripHeight; ++y) {
      // Draw the first line of the block, then repeat it below.
      auto* first = reinterpret_cast<QRgb*>(picture.scanLine(kZoom * y));
      const TColor* source = ViewBitmap.Row(y);
      for (int x = 0; x < kViewColumns; ++x) {
        std::fill_n(first + kZoom * x, kZoom, kOpaque | source[x]);
      }
      for (int k = 1; k < kZoom; ++k) {
        std::copy_n(first, kViewWidth, reinterpret_cast<QRgb*>(picture.scanLine(kZoom * y + k)));
      }
    }
    Image->update();
  });
}

void TForm1::ShowCurrentError() noexcept {
  std::string message;
  try {
    throw;
  } catch (const EVornakelpidError& e) {
    message = e.Message();
  } catch (const std::bad_alloc&) {
    message = OsErrorText(kErrNotEnoughMemory);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = kUnexpectedErrorText;
  }
  ui_.ShowError(QString::fromUtf8(ErrorBoxText(message)), this);
}

}  // namespace vk
