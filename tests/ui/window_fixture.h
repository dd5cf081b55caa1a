// Test helpers for the window: dialogs answered from a script, boxes recorded, the view picture
// a strip must give, computed pixel by pixel, and a fixture holding a shown window.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QString>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"
#include "french_text.h"
#include "firmware/firm_store.h"
#include "main_window.h"
#include "picture/bitmap.h"
#include "qstring_print.h"
#include "strip/strip_codec.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk::test {

class FakeUi : public TFormUi {
 public:
  // What a dialog held when it was shown: its filter, the name its name box offered, its title.
  struct Shown {
    TDialogKind kind;
    QString filter;
    QString fileName;
    QString title = {};
    QString folder = {};
  };

  // The next dialog's answer: a path, or std::nullopt for cancel.
  void Answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }

  bool Execute(TFileDialog& dialog, QWidget*) override {
    dialogs.push_back(
        {dialog.Kind(), dialog.Filter, dialog.OfferedName(), dialog.Title, dialog.Folder});
    if (answers_.empty()) {
      ADD_FAILURE() << "a dialog opened without a scripted answer";
      return false;
    }
    const std::optional<std::string> answer = answers_.front();
    answers_.pop_front();
    if (!answer) return false;
    dialog.FileName = QString::fromStdString(*answer);
    return true;
  }
  void ShowError(const QString& text, QWidget*) override { errors.push_back(text); }
  void ShowMessage(const QString& text, QWidget*) override { messages.push_back(text); }
  // The next question's answer; a question without one fails the test and cancels.
  void AnswerQuestion(TSaveAnswer answer) { questionAnswers_.push_back(answer); }
  TSaveAnswer AskSave(const QString& text, QWidget*) override {
    questions.push_back(text);
    if (questionAnswers_.empty()) {
      ADD_FAILURE() << "a question was asked without a scripted answer";
      return TSaveAnswer::Cancel;
    }
    const TSaveAnswer answer = questionAnswers_.front();
    questionAnswers_.pop_front();
    return answer;
  }

  // The offer to save under another name after a failed save in place: the next answer; an
  // offer without one fails the test and is cancelled.
  void AnswerOtherName(bool elsewhere) { otherNameAnswers_.push_back(elsewhere); }
  bool AskOtherName(const QString& error, QWidget*) override {
    otherNames.push_back(error);
    if (otherNameAnswers_.empty()) {
      ADD_FAILURE() << "another name was offered without a scripted answer";
      return false;
    }
    const bool answer = otherNameAnswers_.front();
    otherNameAnswers_.pop_front();
    return answer;
  }

  // The offer to look for the strip of what may be another version: the next answer; without
  // one the firmware opens as it is where that is offered, else nothing opens, as most tests
  // leave it.
  void AnswerLocate(TLocateAnswer answer) { locateAnswers_.push_back(answer); }
  TLocateAnswer AskLocate(const QString& note, bool asIs, QWidget*) override {
    locateNotes.push_back(note);
    if (locateAnswers_.empty()) return asIs ? TLocateAnswer::AsIs : TLocateAnswer::Cancel;
    const TLocateAnswer answer = locateAnswers_.front();
    locateAnswers_.pop_front();
    return answer;
  }
  std::vector<QString> locateNotes;

  // "Chercher la bande à l'œil": the place the user takes, or nothing for a cancel (as without an
  // answer); the place each dialog opened at and its zoom are kept.
  void AnswerPlace(std::optional<TStripPlace> place) { placeAnswers_.push_back(place); }
  std::optional<TStripPlace> AskStripPlace(const THexSpace&, const TStripPlace& start, int zoom,
                                           QWidget*) override {
    placesAsked.emplace_back(start, zoom);
    if (placeAnswers_.empty()) return std::nullopt;
    const std::optional<TStripPlace> answer = placeAnswers_.front();
    placeAnswers_.pop_front();
    return answer;
  }
  std::vector<std::pair<TStripPlace, int>> placesAsked;

  // An entry dialog ("Aller à la cellule…", "Caractère de la cellule…"): the entries typed, in
  // turn, until one has no problem; the problems the dialog showed are kept, and what it opened
  // with. With no entry left the dialog is cancelled.
  void AnswerCell(std::vector<QString> entries) {
    cellEntries_.insert(cellEntries_.end(), entries.begin(), entries.end());
  }
  std::optional<QString> AskEntry(const TEntryRequest& request,
                                  const std::function<QString(const QString&)>& problemWith,
                                  QWidget*) override {
    entriesAsked.push_back(request);
    while (!cellEntries_.empty()) {
      const QString entry = cellEntries_.front();
      cellEntries_.pop_front();
      const QString problem = problemWith(entry);
      if (problem.isEmpty()) return entry;
      cellProblems.push_back(problem);
    }
    return std::nullopt;
  }

  // "Insérer du texte…": the next dialog's answers, or std::nullopt for cancel. The dialog is
  // recorded with what it opened with; one without a scripted answer fails the test and cancels.
  void AnswerText(std::optional<TTextRequest> answer) { textAnswers_.push_back(std::move(answer)); }
  bool AskText(TTextRequest& request, int zoom, QWidget*) override {
    textsAsked.push_back(request);
    textZooms.push_back(zoom);
    if (textAnswers_.empty()) {
      ADD_FAILURE() << "the text dialog opened without a scripted answer";
      return false;
    }
    const std::optional<TTextRequest> answer = textAnswers_.front();
    textAnswers_.pop_front();
    if (!answer) return false;
    request = *answer;
    return true;
  }

  // The ascent dialog's next answer, or std::nullopt for cancel; one without a scripted answer
  // fails the test and cancels.
  void AnswerAscent(std::optional<int> ascent) { ascentAnswers_.push_back(ascent); }
  std::optional<int> AskAscent(const QString& title, int ascent, QWidget*) override {
    ascentsAsked.push_back({title, ascent});
    if (ascentAnswers_.empty()) {
      ADD_FAILURE() << "the ascent dialog opened without a scripted answer";
      return std::nullopt;
    }
    const std::optional<int> answer = ascentAnswers_.front();
    ascentAnswers_.pop_front();
    return answer;
  }
  // "Remplir depuis une police du système…": as the text dialog, from the same answers.
  bool AskFillFont(TTextRequest& request, int zoom, QWidget* parent) override {
    fillsAsked.push_back(request);
    return AskText(request, zoom, parent);
  }

  std::vector<Shown> dialogs;
  std::vector<TEntryRequest> entriesAsked;
  std::vector<std::pair<QString, int>> ascentsAsked;
  std::vector<TTextRequest> fillsAsked;
  std::vector<QString> cellProblems;
  std::vector<QString> errors;
  std::vector<QString> messages;
  std::vector<QString> questions;
  std::vector<QString> otherNames;  // the errors offered with another name
  std::vector<TTextRequest> textsAsked;
  std::vector<int> textZooms;

 private:
  std::deque<std::optional<std::string>> answers_;
  std::deque<TSaveAnswer> questionAnswers_;
  std::deque<bool> otherNameAnswers_;
  std::deque<TLocateAnswer> locateAnswers_;
  std::deque<std::optional<TStripPlace>> placeAnswers_;
  std::deque<QString> cellEntries_;
  std::deque<std::optional<int>> ascentAnswers_;
  std::deque<std::optional<TTextRequest>> textAnswers_;
};

// A text as the window shows it, with its no-break spaces before the signs and inside « ».
inline QString AsShown(const char* utf8) { return FrenchShown(QString::fromUtf8(utf8)); }

// The view of `strip` from column `first` at `zoom`, `size` on the screen: pixel (x, y) is strip
// pixel (first + x / zoom, (y - top) / zoom), the 16 rows centred, a last column cut by the
// right edge drawn as far as it shows; the grey of kOutsideColour around them. At the strip's
// end (the last first column there is) the strip lies against the right edge instead: pixel x is
// column 6767 - (width - 1 - x) / zoom. A strip narrower than the view leaves grey after it. By
// default the 800 x 80 view at 5x.
inline QImage ExpectedView(const TBitmap& strip, int first, int zoom = 5,
                           QSize size = QSize(800, 80)) {
  QImage view(size, QImage::Format_RGB32);
  const int top = std::max(0, (size.height() - 16 * zoom) / 2);
  const int whole = size.width() / zoom;
  const bool atEnd = first > 0 && first + whole == kStripWidth;
  for (int y = 0; y < view.height(); ++y) {
    for (int x = 0; x < view.width(); ++x) {
      const int column =
          atEnd ? kStripWidth - 1 - (size.width() - 1 - x) / zoom : first + x / zoom;
      const bool inside = y >= top && y < top + 16 * zoom && column < kStripWidth;
      view.setPixel(x, y,
                    inside ? 0xFF000000u | strip.Pixel(column, (y - top) / zoom) : kOutsideColour);
    }
  }
  return view;
}

// Empty when both pictures have the same size and colours, else where they first differ.
inline std::string FirstDifference(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) return "sizes differ";
  for (int y = 0; y < want.height(); ++y) {
    for (int x = 0; x < want.width(); ++x) {
      const QRgb g = got.pixel(x, y) & 0xFFFFFFu;
      const QRgb w = want.pixel(x, y) & 0xFFFFFFu;
      if (g != w) {
        return "at (" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + QString::number(g, 16).toStdString() + " instead of " +
               QString::number(w, 16).toStdString();
      }
    }
  }
  return {};
}

// A shown window whose dialogs and boxes go through a FakeUi, and a folder for its files.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() { form.show(); }

  // Chooses the menu item, its dialog answering `path`.
  void Choose(QAction* item, const std::string& path) {
    ui.Answer(path);
    item->trigger();
  }
  // Chooses the menu item and cancels its dialog.
  void Cancel(QAction* item) {
    ui.Answer(std::nullopt);
    item->trigger();
  }
  // The view as it is painted on the screen.
  QImage Shown() const { return view.grab().toImage(); }

  // A copy of the demo firmware in the test's folder: a save in place never reaches the
  // source tree.
  std::string DemoPath() const {
    const std::string copy = dir.File("demo.hex");
    if (!std::filesystem::exists(copy))
      WriteBytes(copy, ReadBytes(std::string(kSourceDir) + "/examples/demo.hex"));
    return copy;
  }
  // The strip of a firmware file, decoded apart from the window.
  static TBitmap StripOf(const std::string& path) {
    TBitmap strip(kStripWidth, kStripHeight);
    DecodeStrip(LoadFirm(path), strip);
    return strip;
  }

  FakeUi ui;
  TForm1 form{ui};
  // The window's parts: what it edits, its widgets and its controllers.
  TWindowParts parts = form.Parts();
  TWorkspace& workspace = parts.workspace;
  TStripDocument& document = workspace.Document();
  TSelection& selection = workspace.Selection();
  TCellCharacters& characters = workspace.Characters();
  TStripView& view = parts.view;
  TScrollBar& scrollBar = parts.scrollBar;
  TCellOverview& overview = parts.overview;
  TOverviewPane& overviewPane = parts.overviewPane;
  TTextPreview& preview = parts.preview;
  TStatusLine& status = parts.status;
  QToolBar& toolBar = parts.toolBar;
  TFileController& files = parts.files;
  TEditController& edits = parts.edits;
  TViewController& views = parts.views;
  TCompareController& comparing = parts.comparing;
  TEditorController& editor = parts.editor;
  TToolController& tools = parts.tools;
  TFontController& fonts = parts.fonts;
  TempDir dir;
};

}  // namespace vk::test
