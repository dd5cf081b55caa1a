// The program's real dialogs and boxes, driven while they are open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "dialogs.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

// Runs `open`, which shows a modal widget; once that widget is up, `inside` gets it and closes
// it.
void WhileModal(const std::function<void()>& open, std::function<void(QWidget*)> inside) {
  struct Poll {
    std::function<void(QWidget*)> inside;
    int tries = 0;
    bool done = false;
  };
  auto poll = std::make_shared<Poll>(Poll{std::move(inside)});
  std::function<void()> step = [poll, &step] {
    if (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
      poll->done = true;
      poll->inside(modal);
      // Also after a failed assertion: a widget left open would stop the suite.
      if (modal && modal->isVisible()) {
        ADD_FAILURE() << "the modal widget was left open";
        modal->close();
      }
    } else if (++poll->tries < 1000) {
      QTimer::singleShot(0, step);
    }
  };
  QTimer::singleShot(0, step);
  open();
  // Leave no call pending for a later test.
  while (!poll->done && poll->tries < 1000) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(poll->done) << "no modal widget was shown";
}

// Types `path` into the dialog's name box, unless it is empty, and accepts; a question that
// accepting raises is refused and reported.
void AcceptOn(QFileDialog* dialog, const QString& path) {
  if (!path.isEmpty()) {
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox == nullptr) {
      ADD_FAILURE() << "no name box";
      return;
    }
    nameBox->setText(path);
  }
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "the dialog asked: " << box->text().toStdString();
      box->reject();
    }
  });
  // QFileDialog::accept does the checks; it is public through QDialog only.
  static_cast<QDialog*>(dialog)->accept();
  if (dialog->isVisible()) ADD_FAILURE() << "the dialog refused " << path.toStdString();
}

class QtFormUiTest : public ::testing::Test {
 protected:
  QString InDir(const char* name) const { return QString::fromStdString(dir.File(name)); }

  TQtFormUi ui;
  TempDir dir;
};

TEST_F(QtFormUiTest, OpenDialogShowsTheLastName) {
  WriteBytes(dir.File("ancien.hex"), "");
  TFileDialog open(TDialogKind::Open);
  open.Filter = QString::fromUtf8("Firmware (*.hex)");
  open.FileName = InDir("ancien.hex");

  bool chosen = false;
  WhileModal([&] { chosen = ui.Execute(open, nullptr); },
             [&](QWidget* modal) {
               auto* dialog = qobject_cast<QFileDialog*>(modal);
               ASSERT_NE(dialog, nullptr);
               EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
               EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
               EXPECT_EQ(dialog->nameFilters(), QStringList{open.Filter});
               EXPECT_EQ(dialog->selectedFiles(), QStringList{InDir("ancien.hex")});
               AcceptOn(dialog, QString());
             });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(open.FileName, InDir("ancien.hex"));
}

TEST_F(QtFormUiTest, OpenDialogTakesAMissingNameAsTyped) {
  TFileDialog open(TDialogKind::Open);
  open.Filter = QString::fromUtf8("Firmware (*.hex)");

  bool chosen = false;
  WhileModal([&] { chosen = ui.Execute(open, nullptr); },
             [&](QWidget* modal) {
               auto* dialog = qobject_cast<QFileDialog*>(modal);
               ASSERT_NE(dialog, nullptr);
               AcceptOn(dialog, InDir("nouveau"));
             });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(open.FileName, InDir("nouveau"));
}

TEST_F(QtFormUiTest, SaveDialogReplacesAFileWithoutAQuestion) {
  WriteBytes(dir.File("strip.bmp"), "BM");
  TFileDialog save(TDialogKind::Save);
  save.Filter = QString::fromUtf8("Bmp (*.bmp)");

  bool chosen = false;
  WhileModal([&] { chosen = ui.Execute(save, nullptr); },
             [&](QWidget* modal) {
               auto* dialog = qobject_cast<QFileDialog*>(modal);
               ASSERT_NE(dialog, nullptr);
               EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
               EXPECT_EQ(dialog->nameFilters(), QStringList{save.Filter});
               EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
               AcceptOn(dialog, InDir("strip.bmp"));
             });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(save.FileName, InDir("strip.bmp"));
}

TEST_F(QtFormUiTest, CancelKeepsTheLastName) {
  TFileDialog save(TDialogKind::Save);
  save.Filter = QString::fromUtf8("Firmware (*.hex)");
  save.FileName = InDir("garde.hex");

  bool chosen = true;
  WhileModal([&] { chosen = ui.Execute(save, nullptr); }, [&](QWidget* modal) { modal->close(); });
  EXPECT_FALSE(chosen);
  EXPECT_EQ(save.FileName, InDir("garde.hex"));
}

TEST_F(QtFormUiTest, BoxesHaveTheTitleOneOkButtonAndTheirIcon) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> show;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {"error", [&](const QString& t) { ui.ShowError(t, nullptr); }, QMessageBox::Critical},
      {"message", [&](const QString& t) { ui.ShowMessage(t, nullptr); }, QMessageBox::NoIcon},
  };
  const QString text = QString::fromUtf8("Accès refusé.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhileModal([&] { c.show(text); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Vornakelpid"));
                 EXPECT_EQ(box->text(), text);
                 EXPECT_EQ(box->icon(), c.icon);
                 ASSERT_EQ(box->buttons().size(), 1);
                 EXPECT_EQ(box->standardButton(box->buttons()[0]), QMessageBox::Ok);
                 EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->buttons()[0]);
                 box->buttons()[0]->click();
               });
  }
}

TEST(Translation, QtSpeaksFrench) {
  // Installed by the suite's main, as by the program's.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QString::fromUtf8("Ouvrir"));
}

}  // namespace
}  // namespace vk::test
