// The program's real dialogs and boxes, driven while they are open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dialogs.h"
#include "qstring_print.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

// On Windows the file dialogs are the system's own, not Qt's widgets: tests/windows/
// window_start.py drives them under Wine, through the zip's program.
#ifdef _WIN32
#define SKIP_FOR_SYSTEM_DIALOG() \
  GTEST_SKIP() << "the system's file dialog, not Qt's: driven by tests/windows/window_start.py"
#else
#define SKIP_FOR_SYSTEM_DIALOG() (void)0
#endif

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

// The file model's type column.
constexpr int kTypeColumn = 2;

class QtFormUiTest : public ::testing::Test {
 protected:
  QString InDir(const char* name) const { return QString::fromStdString(dir.File(name)); }

  TQtFormUi ui;
  TempDir dir;
};

TEST_F(QtFormUiTest, OpenDialogShowsTheLastName) {
  SKIP_FOR_SYSTEM_DIALOG();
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

// A save dialog that offers no name opens in its folder; once it offers one, in that name's.
TEST_F(QtFormUiTest, ASaveDialogWithoutANameOpensInItsFolder) {
  SKIP_FOR_SYSTEM_DIALOG();
  std::filesystem::create_directories(dir.File("Téléchargements de Zoé"));
  TFileDialog save(TDialogKind::Save);
  save.Filter = QString::fromUtf8("Bmp (*.bmp)");
  save.Folder = InDir("Téléchargements de Zoé");
  for (const bool named : {false, true}) {
    if (named) save.FileName = InDir("bande.bmp");
    WhileModal([&] { ui.Execute(save, nullptr); },
               [&](QWidget* modal) {
                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                 ASSERT_NE(dialog, nullptr);
                 EXPECT_EQ(dialog->directory().absolutePath(),
                           named ? QString::fromStdString(dir.Path().string()) : save.Folder);
                 dialog->reject();
               });
  }
}

TEST_F(QtFormUiTest, OpenDialogTakesAMissingNameAsTyped) {
  SKIP_FOR_SYSTEM_DIALOG();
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

TEST(OfferedName, ASaveDialogOffersItsFilterExtension) {
  const QString bmp = QString::fromUtf8("Bmp (*.bmp)");
  const QString hex = QString::fromUtf8("Firmware (*.hex)");
  const QString pictures = QString::fromUtf8("Bmp (*.bmp);;Png (*.png)");
  const struct {
    TDialogKind kind;
    QString filter;
    const char* last;
    const char* offered;
  } cases[] = {
      {TDialogKind::Save, bmp, "/d/target.hex", "/d/target.bmp"},
      {TDialogKind::Save, hex, "/d/victim.bmp", "/d/victim.hex"},
      {TDialogKind::Save, hex, "/d/fw.v2.BMP", "/d/fw.v2.hex"},
      {TDialogKind::Save, bmp, "/d/Strip.BMP", "/d/Strip.BMP"},  // already its kind
      {TDialogKind::Save, bmp, "/d/strip", "/d/strip"},          // no extension to change
      {TDialogKind::Save, bmp, "/d.x/strip", "/d.x/strip"},      // a dot in a folder's name
      {TDialogKind::Save, bmp, "/d/.hex", "/d/.hex"},            // a hidden name, no extension
      {TDialogKind::Save, bmp, "", ""},
      {TDialogKind::Open, bmp, "/d/fw.hex", "/d/fw.hex"},  // the import offers the firmware
      // With two filters the first one's extension, unless the name has either one.
      {TDialogKind::Save, pictures, "/d/target.hex", "/d/target.bmp"},
      {TDialogKind::Save, pictures, "/d/strip.png", "/d/strip.png"},
      {TDialogKind::Save, pictures, "/d/Strip.PNG", "/d/Strip.PNG"},
      {TDialogKind::Save, pictures, "/d/strip.bmp", "/d/strip.bmp"},
      {TDialogKind::Save, pictures, "/d/strip.png.txt", "/d/strip.png.bmp"},
      {TDialogKind::Save, hex, "/d/strip.png", "/d/strip.hex"},
      {TDialogKind::Open, pictures, "/d/fw.hex", "/d/fw.hex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    TFileDialog dialog(c.kind);
    dialog.Filter = c.filter;
    dialog.FileName = QString::fromUtf8(c.last);
    EXPECT_EQ(dialog.OfferedName(), QString::fromUtf8(c.offered));
  }
}

TEST(KeepTypedKind, AKindTypedInTheNameStaysWhateverEntryIsChosen) {
  TempDir dir;
  const QString pictures = QString::fromUtf8("Bmp (*.bmp);;Png (*.png)");
  const QString existing = QString::fromStdString(dir.File("vieux.png.bmp"));
  WriteBytes(existing.toStdString(), "BM");
  const struct {
    QString chosen;
    QString kept;
  } cases[] = {
      {QStringLiteral("C:/d/bande.png.bmp"), QStringLiteral("C:/d/bande.png")},
      {QStringLiteral("C:/d/bande.BMP.png"), QStringLiteral("C:/d/bande.BMP")},
      {QStringLiteral("C:/d/bande.bmp"), QStringLiteral("C:/d/bande.bmp")},
      {QStringLiteral("C:/d/bande.txt.bmp"), QStringLiteral("C:/d/bande.txt.bmp")},  // not a kind
      {QStringLiteral("C:/d/bande.bmp.bmp"), QStringLiteral("C:/d/bande.bmp.bmp")},  // typed so
      {QStringLiteral("C:/d.png/bande.bmp"), QStringLiteral("C:/d.png/bande.bmp")},  // a folder's
      {QStringLiteral("C:/d/.png.bmp"), QStringLiteral("C:/d/.png.bmp")},  // a hidden name's dot
      {existing, existing},  // a file of that name chosen in the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    EXPECT_EQ(KeepTypedKind(c.chosen, pictures), c.kept);
  }
  // A single kind: nothing before its extension is taken for one.
  EXPECT_EQ(KeepTypedKind(QStringLiteral("C:/d/fw.png.hex"), QStringLiteral("Firmware (*.hex)")),
            QStringLiteral("C:/d/fw.png.hex"));
}

TEST_F(QtFormUiTest, SaveDialogShowsTheNameWithItsFilterExtension) {
  SKIP_FOR_SYSTEM_DIALOG();
  TFileDialog save(TDialogKind::Save);
  save.Filter = QString::fromUtf8("Bmp (*.bmp)");
  save.FileName = InDir("target.hex");

  bool chosen = false;
  WhileModal([&] { chosen = ui.Execute(save, nullptr); },
             [&](QWidget* modal) {
               auto* dialog = qobject_cast<QFileDialog*>(modal);
               ASSERT_NE(dialog, nullptr);
               EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
               EXPECT_EQ(dialog->nameFilters(), QStringList{save.Filter});
               EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
               auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
               ASSERT_NE(nameBox, nullptr);
               EXPECT_EQ(nameBox->text(), QString::fromUtf8("target.bmp"));
               AcceptOn(dialog, QString());
             });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(save.FileName, InDir("target.bmp"));
}

// With two filters the dialog shows both, and opens on the one of the offered name's kind.
TEST_F(QtFormUiTest, APictureDialogOpensOnTheFilterOfTheOfferedName) {
  SKIP_FOR_SYSTEM_DIALOG();
  const QString pictures = QString::fromUtf8("Bmp (*.bmp);;Png (*.png)");
  const struct {
    TDialogKind kind;
    const char* last;
    const char* filter;
  } cases[] = {
      {TDialogKind::Save, "bande.png", "Png (*.png)"},
      {TDialogKind::Save, "bande.hex", "Bmp (*.bmp)"},
      {TDialogKind::Open, "bande.PNG", "Png (*.png)"},
      {TDialogKind::Open, "fw.hex", "Bmp (*.bmp)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    TFileDialog dialog(c.kind);
    dialog.Filter = pictures;
    dialog.FileName = InDir(c.last);
    WhileModal([&] { ui.Execute(dialog, nullptr); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QFileDialog*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->nameFilters(), (QStringList{QString::fromUtf8("Bmp (*.bmp)"),
                                                            QString::fromUtf8("Png (*.png)")}));
                 EXPECT_EQ(box->selectedNameFilter(), QString::fromUtf8(c.filter));
                 modal->close();
               });
  }
}

// Confirming a file that exists asks Qt's own question, "Non" first; "Non" goes back to the
// dialog, "Oui" takes the file. A name typed without extension is taken as typed.
TEST_F(QtFormUiTest, SaveDialogAsksBeforeReplacingAFile) {
  SKIP_FOR_SYSTEM_DIALOG();
  WriteBytes(dir.File("strip.bmp"), "BM");
  WriteBytes(dir.File("firmware"), "garde");
  const struct {
    const char* typed;
    QMessageBox::StandardButton answer;
    bool chosen;
  } cases[] = {
      {"strip.bmp", QMessageBox::No, false},
      {"strip.bmp", QMessageBox::Yes, true},
      {"firmware", QMessageBox::Yes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.answer == QMessageBox::Yes ? " oui" : " non"));
    TFileDialog save(TDialogKind::Save);
    save.Filter = QString::fromUtf8("Bmp (*.bmp)");
    bool chosen = false;
    QString asked;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    WhileModal(
        [&] { chosen = ui.Execute(save, nullptr); },
        [&](QWidget* modal) {
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          ASSERT_NE(dialog, nullptr);
          dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(InDir(c.typed));
          QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            asked = box->text();
            byDefault = box->standardButton(box->defaultButton());
            box->button(c.answer)->click();
          });
          static_cast<QDialog*>(dialog)->accept();
          EXPECT_EQ(dialog->isVisible(), !c.chosen);
          if (dialog->isVisible()) dialog->close();
        });
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(save.FileName, c.chosen ? InDir(c.typed) : QString());
    // Qt's own question, in its French translation: "Le fichier strip.bmp existe déjà ...".
    EXPECT_EQ(asked, QCoreApplication::translate("QFileDialog",
                                                 "%1 already exists.\nDo you want to replace it?")
                         .arg(QString::fromUtf8(c.typed)));
    EXPECT_TRUE(asked.contains(QString::fromUtf8(" existe déjà"))) << asked.toStdString();
    EXPECT_EQ(byDefault, QMessageBox::No);
  }
  EXPECT_EQ(ReadBytes(dir.File("strip.bmp")), "BM");  // the dialog itself writes nothing
}

TEST_F(QtFormUiTest, CancelKeepsTheLastName) {
  SKIP_FOR_SYSTEM_DIALOG();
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
  // Shown with a no-break space before the sign.
  const QString text = QString::fromUtf8("Ligne 1380 : enregistrement trop court.");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhileModal([&] { c.show(text); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Vornakelpid"));
                 EXPECT_EQ(box->text(),
                           QString::fromUtf8("Ligne 1380\u00a0: enregistrement trop court."));
                 EXPECT_EQ(box->icon(), c.icon);
                 ASSERT_EQ(box->buttons().size(), 1);
                 EXPECT_EQ(box->standardButton(box->buttons()[0]), QMessageBox::Ok);
                 EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->buttons()[0]);
                 box->buttons()[0]->click();
               });
  }
}

// After a failed save in place: the error with its icon, the offer, and the two buttons, the
// offer first; each answers what it says, and so does Escape.
TEST_F(QtFormUiTest, TheOfferOfAnotherNameHasItsTwoButtons) {
  const QString error = QString::fromUtf8("Accès au fichier refusé.");
  for (const int chosen : {0, 1, -1}) {
    SCOPED_TRACE(chosen);
    bool answer = chosen != 0;
    WhileModal([&] { answer = ui.AskOtherName(error, nullptr); },
               [&](QWidget* modal) {
                 auto* box = qobject_cast<QMessageBox*>(modal);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->text(),
                           error + QString::fromUtf8(
                                       "\n\nEnregistrer le firmware sous un autre nom\u00a0?"));
                 EXPECT_EQ(box->icon(), QMessageBox::Critical);
                 ASSERT_EQ(box->buttons().size(), 2);
                 EXPECT_EQ(box->defaultButton()->text(), QString::fromUtf8("Enregistrer &sous…"));
                 if (chosen < 0) {
                   box->reject();
                 } else if (chosen == 0) {
                   box->defaultButton()->click();
                 } else {
                   box->escapeButton()->click();
                 }
               });
    EXPECT_EQ(answer, chosen == 0);
  }
}

// The ascent dialog's hint wraps without starting a line with its semicolon; its label keeps
// its colon with its words.
TEST_F(QtFormUiTest, TheAscentDialogKeepsItsSignsWithTheirWords) {
  WhileModal([&] { ui.AskAscent(QStringLiteral("Exporter une police"), 14, nullptr); },
             [&](QWidget* modal) {
               QStringList texts;
               for (const QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
               EXPECT_TRUE(texts.contains(QString::fromUtf8(
                   "Les rangées de la cellule au-dessus de la ligne de base\u00a0; les autres "
                   "descendent sous elle.")))
                   << texts.join(u'|').toStdString();
               EXPECT_TRUE(texts.contains(
                   QString::fromUtf8("&Hauteur au-dessus de la ligne de base (points)\u00a0:")))
                   << texts.join(u'|').toStdString();
               static_cast<QDialog*>(modal)->reject();
             });
}

// Files the dialogs list, with the type the type column shows: from the name alone, never from
// what a file holds.
TEST_F(QtFormUiTest, TypesComeFromTheNameAlone) {
  SKIP_FOR_SYSTEM_DIALOG();
  std::filesystem::create_directory(dir.File("dossier"));
  WriteBytes(dir.File("a.hex"), ":00000001FF\r\n");
  WriteBytes(dir.File("B.HEX"), "");
  WriteBytes(dir.File("c.bmp"), "BM");
  WriteBytes(dir.File("d.png"), "\x89PNG\r\n\x1a\n");      // a PNG by its content
  WriteBytes(dir.File("e"), "%PDF-1.4\n");                 // a PDF by its content
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(dir.File("tube").c_str(), 0644), 0);  // no writer: reading it would wait
#endif
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"dossier", "Dossier"}, {"a.hex", "Fichier HEX"}, {"B.HEX", "Fichier HEX"},
      {"c.bmp", "Image BMP"}, {"d.png", "Image PNG"},     {"e", "Fichier"},
      {"tube", "Fichier"},
  };
  TFileTypes types;
  for (const auto& c : cases) {
    EXPECT_EQ(types.type(QFileInfo(InDir(c.name))), QString::fromUtf8(c.type)) << c.name;
  }

  // The real dialog lists the folder with these types and goes on answering; it does not show
  // the FIFO.
  TFileDialog open(TDialogKind::Open);
  open.Filter = QString::fromUtf8("Tous (*)");
  open.FileName = InDir("a.hex");
  WhileModal([&] { ui.Execute(open, nullptr); },
             [&](QWidget* modal) {
               auto* model = modal->findChild<QFileSystemModel*>();
               ASSERT_NE(model, nullptr);
               for (const auto& c : cases) {
                 if (std::string_view(c.name) == "tube") continue;
                 SCOPED_TRACE(c.name);
                 const QModelIndex index = model->index(InDir(c.name), kTypeColumn);
                 QString shown;
                 for (int i = 0; i < 500 && shown.isEmpty(); ++i) {
                   QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                   shown = model->data(model->index(InDir(c.name), kTypeColumn)).toString();
                 }
                 EXPECT_TRUE(index.isValid());
                 EXPECT_EQ(shown, QString::fromUtf8(c.type));
               }
               modal->close();
             });
}

// The program keeps nothing between runs: a dialog that has been used leaves no settings file.
TEST_F(QtFormUiTest, ADialogLeavesNoSettingsFile) {
  SKIP_FOR_SYSTEM_DIALOG();
  TFileDialog save(TDialogKind::Save);
  save.Filter = QString::fromUtf8("Bmp (*.bmp)");
  WhileModal([&] { ui.Execute(save, nullptr); },
             [&](QWidget* modal) { AcceptOn(qobject_cast<QFileDialog*>(modal), InDir("x.bmp")); });
  EXPECT_EQ(save.FileName, InDir("x.bmp"));
  // The suite runs with a home of its own (see test_main.cpp).
  const std::filesystem::path config = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  ASSERT_TRUE(config.string().starts_with(std::filesystem::temp_directory_path().string()));
  std::vector<std::string> written;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(config, ignored)) {
    written.push_back(entry.path().string());
  }
  EXPECT_TRUE(written.empty()) << written.front();
}

// An edit box shows its letters: the program's font is one that is there. On a Windows without
// its own fonts (Wine, where Debian's registers none), Qt fell back on a math font that showed
// none.
TEST(Fonts, AnEditBoxShowsItsLetters) {
  QLineEdit edit;
  edit.setText(QStringLiteral("Bonjour 0x0800F6F0"));
  edit.resize(240, 30);
  const QImage shown = edit.grab().toImage();
  int dark = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 60);
}

TEST(Translation, QtSpeaksFrench) {
  // Installed by the suite's main, as by the program's.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QString::fromUtf8("Ouvrir"));
}

}  // namespace
}  // namespace vk::test
