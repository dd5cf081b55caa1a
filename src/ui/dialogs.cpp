#include "dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStringList>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <clocale>

#include "base/formats.h"
#include "font/font_export.h"
#include "french_text.h"
#include "place_dialog.h"
#include "text_dialog.h"
#include "window_texts.h"
#ifdef Q_OS_WIN
#include "windows/system_file_dialog.h"
#endif

namespace vk {
namespace {

enum class TPlace { OverParent, ScreenCentre };

void ShowBox(QMessageBox::Icon icon, const QString& text, QWidget* parent, TPlace place) {
  QMessageBox box(icon, QString::fromUtf8(text::kApplicationTitle), FrenchShown(text),
                  QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  if (place == TPlace::ScreenCentre && box.screen() != nullptr) {
    // A box placed by hand is not centred over its parent again when shown.
    box.adjustSize();
    box.move(box.screen()->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

// Qt's file dialog keeps its last folder and history in a settings file at every close; this
// program keeps nothing between runs. Settings put under a path that is no folder can be neither
// read nor written.
constexpr char kNoSettingsFolder[] = "/dev/null";

// The file list's type column.
constexpr int kTypeColumn = 2;

// The extension of a filter entry's first pattern: "hex" for "Firmware (*.hex)"; empty for none.
QString FilterExtension(const QString& filter) {
  const qsizetype at = filter.indexOf(u"*.");
  if (at < 0) return {};
  qsizetype end = at + 2;
  while (end < filter.size() && filter[end] != u')' && filter[end] != u' ') ++end;
  return filter.mid(at + 2, end - at - 2);
}

// The extension of a path's name; empty for none, and for a name that starts with its only dot.
QString NameExtension(const QString& path) {
  const qsizetype nameAt = path.lastIndexOf(u'/') + 1;
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot <= nameAt ? QString() : path.mid(dot + 1);
}

// The filter entry whose extension `path` has; empty for none.
QString EntryFor(const QString& filter, const QString& path) {
  const QString extension = NameExtension(path);
  if (extension.isEmpty()) return {};
  for (const QString& entry : filter.split(QStringLiteral(";;"))) {
    if (FilterExtension(entry).compare(extension, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

}  // namespace

QString TFileDialog::OfferedName() const {
  const QString extension = FilterExtension(Filter);  // the first entry's
  if (kind_ != TDialogKind::Save || extension.isEmpty()) return FileName;
  if (NameExtension(FileName).isEmpty() || !EntryFor(Filter, FileName).isEmpty()) return FileName;
  return FileName.left(FileName.lastIndexOf(u'.') + 1) + extension;
}

QString KeepTypedKind(const QString& chosen, const QString& filter) {
  // "bande.png.bmp": the last extension is an entry's, and so is the one before it.
  const QString last = NameExtension(chosen);
  if (last.isEmpty() || EntryFor(filter, chosen).isEmpty()) return chosen;
  const QString typed = chosen.left(chosen.size() - last.size() - 1);
  if (EntryFor(filter, typed).isEmpty() ||
      NameExtension(typed).compare(last, Qt::CaseInsensitive) == 0) {
    return chosen;
  }
  // A file of the whole name there already was chosen in the list: it stays.
  return QFileInfo::exists(chosen) ? chosen : typed;
}

QIcon TFileTypes::icon(const QFileInfo& info) const {
  return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder
                                              : QFileIconProvider::File);
}

QString FilterFor(TContent content, TUse use) {
  return QString::fromStdString(FilterText(content, use));
}

QString TFileTypes::type(const QFileInfo& info) const {
  if (info.isDir()) return QString::fromUtf8(text::kFolderType);
  const std::string_view type = TypeNameOf(info.fileName().toStdString());
  return QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
}

bool TQtFormUi::Execute(TFileDialog& dialog, QWidget* parent) {
#ifdef Q_OS_WIN
  const QString offeredName = dialog.OfferedName();
  if (const std::optional<QString> chosen = ExecuteSystemFileDialog(
          dialog, offeredName, EntryFor(dialog.Filter, offeredName), parent)) {
    if (chosen->isEmpty()) return false;
    dialog.FileName =
        dialog.Kind() == TDialogKind::Save ? KeepTypedKind(*chosen, dialog.Filter) : *chosen;
    return true;
  }
#endif
  static TFileTypes types;
  QFileDialog box(parent);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setIconProvider(&types);
  box.setAcceptMode(dialog.Kind() == TDialogKind::Open ? QFileDialog::AcceptOpen
                                                       : QFileDialog::AcceptSave);
  // Also for opening: a missing file is reported by the command that reads it.
  box.setFileMode(QFileDialog::AnyFile);
  box.setNameFilter(dialog.Filter);
  if (!dialog.Title.isEmpty()) box.setWindowTitle(dialog.Title);
  if (const QString offered = dialog.OfferedName(); offered.isEmpty()) {
    if (!dialog.Folder.isEmpty()) box.setDirectory(dialog.Folder);
  } else {
    box.selectFile(offered);
    // The list shows files of the offered name's kind.
    if (const QString entry = EntryFor(dialog.Filter, offered); !entry.isEmpty()) {
      box.selectNameFilter(entry);
    }
  }
  // Room for the longest type, which Qt's default width cuts short.
  if (auto* list = box.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const std::string_view firmware = RowOf(TFormat::Firmware).typeName;
    const QString longest = QString::fromUtf8(firmware.data(), static_cast<qsizetype>(firmware.size()));
    list->header()->resizeSection(kTypeColumn, list->fontMetrics().horizontalAdvance(longest) +
                                                   2 * list->fontMetrics().averageCharWidth());
  }

  if (box.exec() != QDialog::Accepted) return false;
  const QStringList chosen = box.selectedFiles();
  if (chosen.isEmpty()) return false;
  dialog.FileName = QFileInfo(chosen.first()).absoluteFilePath();
  return true;
}

void TQtFormUi::ShowError(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::Critical, text, parent, TPlace::OverParent);
}

void TQtFormUi::ShowMessage(const QString& text, QWidget* parent) {
  ShowBox(QMessageBox::NoIcon, text, parent, TPlace::ScreenCentre);
}

TSaveAnswer TQtFormUi::AskSave(const QString& text, QWidget* parent) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(text::kApplicationTitle),
                  FrenchShown(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  parent);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TSaveAnswer::Save;
    case QMessageBox::No:
      return TSaveAnswer::Discard;
    default:
      return TSaveAnswer::Cancel;
  }
}

namespace {

// A box of the program's title with `text`, a button `accept` (the default) and "Annuler"; true
// for the first.
bool AskOrCancel(QMessageBox::Icon icon, const QString& text, const char* accept,
                 QWidget* parent) {
  QMessageBox box(icon, QString::fromUtf8(text::kApplicationTitle), FrenchShown(text),
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QString::fromUtf8(accept), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace

bool TQtFormUi::AskOtherName(const QString& error, QWidget* parent) {
  return AskOrCancel(QMessageBox::Critical,
                     error + QStringLiteral("\n\n") + QString::fromUtf8(text::kSaveElsewhereQuestion),
                     text::kSaveElsewhere, parent);
}

TLocateAnswer TQtFormUi::AskLocate(const QString& note, bool asIs, QWidget* parent) {
  const QString question = QString::fromUtf8(text::kLocateQuestion);
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(text::kApplicationTitle),
                  FrenchShown(note.isEmpty() ? question : note + QStringLiteral("\n\n") + question),
                  QMessageBox::NoButton, parent);
  QPushButton* like =
      box.addButton(QString::fromUtf8(text::kLocateLikeOther), QMessageBox::AcceptRole);
  QPushButton* byEye =
      box.addButton(QString::fromUtf8(text::kLocateByEye), QMessageBox::AcceptRole);
  QPushButton* asItIs =
      asIs ? box.addButton(QString::fromUtf8(text::kOpenAsIs), QMessageBox::AcceptRole) : nullptr;
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(like);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == like) return TLocateAnswer::LikeOther;
  if (box.clickedButton() == byEye) return TLocateAnswer::ByEye;
  if (asItIs != nullptr && box.clickedButton() == asItIs) return TLocateAnswer::AsIs;
  return TLocateAnswer::Cancel;
}

std::optional<TStripPlace> TQtFormUi::AskStripPlace(const THexSpace& space,
                                                    const TStripPlace& start, int zoom,
                                                    QWidget* parent) {
  TPlaceDialog dialog(space, start, zoom, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<QString> TQtFormUi::AskEntry(const TEntryRequest& request,
                                           const std::function<QString(const QString&)>& problemWith,
                                           QWidget* parent) {
  QDialog box(parent);
  box.setWindowTitle(request.title);
  auto* layout = new QVBoxLayout(&box);
  auto* prompt = new QLabel(FrenchShown(request.prompt), &box);
  auto* entry = new QLineEdit(request.entry, &box);
  entry->selectAll();
  auto* problem = new QLabel(&box);
  problem->setWordWrap(true);
  problem->setStyleSheet(QStringLiteral("color: #B00000"));
  problem->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  prompt->setBuddy(entry);
  layout->addWidget(prompt);
  layout->addWidget(entry);
  layout->addWidget(problem);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, [&] {
    const QString why = problemWith(entry->text());
    if (why.isEmpty()) {
      box.accept();
      return;
    }
    problem->setText(FrenchShown(why));
    problem->show();
    box.adjustSize();
    entry->selectAll();
    entry->setFocus();
  });
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return entry->text();
}

std::optional<int> TQtFormUi::AskAscent(const QString& title, int ascent, QWidget* parent) {
  QDialog box(parent);
  box.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&box);
  auto* fields = new QFormLayout;
  auto* spin = new QSpinBox(&box);
  spin->setRange(kLeastAscent, kMostAscent);
  spin->setValue(ascent);
  fields->addRow(FrenchShown(QString::fromUtf8(text::kAscentLabel)), spin);
  auto* hint = new QLabel(FrenchShown(QString::fromUtf8(text::kAscentHint)), &box);
  hint->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  layout->addLayout(fields);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  spin->selectAll();
  spin->setFocus();
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return spin->value();
}

bool TQtFormUi::AskText(TTextRequest& request, int zoom, QWidget* parent) {
  TTextDialog box(request, zoom, parent);
  if (box.exec() != QDialog::Accepted) return false;
  request = box.Answers();
  return true;
}

bool TQtFormUi::AskFillFont(TTextRequest& request, int zoom, QWidget* parent) {
  TTextDialog box(request, zoom, parent, true);
  if (box.exec() != QDialog::Accepted) return false;
  request = box.Answers();
  return true;
}

void UseFrenchLocale() {
  // Qt on Linux takes its locale from the environment and formats with its own data, so the
  // system need not have a French locale installed; on Windows it asks the system, and the
  // default locale is what it then formats with.
#ifndef Q_OS_WIN
  qputenv("LC_ALL", "fr_FR.UTF-8");
#endif
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

#ifdef Q_OS_WIN
namespace {

bool IsThere(const QFont& font) { return QFontInfo(font).exactMatch(); }

// The system's font for menus and dialogs when it is there; or else the first there of the
// fonts Windows has, or of those a system without them may have. A Windows without its own fonts
// (Wine, where Debian's registers none) would have Qt fall back on any font, even one whose
// letters edit boxes do not show.
void UseAFontThatIsThere() {
  QFont font = QGuiApplication::font();
  if (IsThere(font)) return;
  for (const char* family :
       {"Segoe UI", "Tahoma", "Microsoft Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans"}) {
    font.setFamilies({QString::fromLatin1(family)});
    if (IsThere(font)) {
      QGuiApplication::setFont(font);
      return;
    }
  }
}

}  // namespace
#endif

bool SetUpApplication(QCoreApplication& app) {
  // Where the system does have the French locale, the C library keeps its plain numbers.
  std::setlocale(LC_NUMERIC, "C");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, QString::fromUtf8(kNoSettingsFolder));
    }
  }
  QCoreApplication::setApplicationName(QString::fromUtf8(text::kApplicationTitle));
  QGuiApplication::setDesktopFileName(QStringLiteral("vornakelpid"));
#ifdef Q_OS_WIN
  if (qobject_cast<QGuiApplication*>(&app) != nullptr) UseAFontThatIsThere();
#endif
  // The translation built into the program (on Windows), or else the system's Qt's.
  auto* translator = new QTranslator(&app);
  for (const QString& folder :
       {QStringLiteral(":/translations"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translator->load(QStringLiteral("qtbase_fr"), folder)) {
      return QCoreApplication::installTranslator(translator);
    }
  }
  delete translator;
  return false;
}

}  // namespace vk
