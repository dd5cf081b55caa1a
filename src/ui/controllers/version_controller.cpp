/*
 * Opens a firmware at a strip place found from a reference or by eye, and carries cell changes
 * from other firmwares into the open document. Offer hands the first job to LocateFrom or
 * LocateByEye; both load the hex data, obtain a place and finish in OpenAt, while a cancelled
 * dialog leaves the document alone. Carry reads two firmwares into temporary documents, compares
 * their bitmaps with the open strip and writes the result there. The workspace's document is
 * shared by both jobs, and its notifications decide when the action is enabled.
 */
#include "controllers/version_controller.h"

#include <QFileInfo>
#include <string>
#include <utility>

#include "base/error_texts.h"
#include "base/errors.h"
#include "core_path.h"
#include "document/document_texts.h"
#include "document/strip_diff.h"
#include "document/versions.h"
#include "firmware/hex_space.h"
#include "strip/strip_place.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"
#include "window_texts.h"

namespace vk {
namespace {

std::string FileNameOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

}  // namespace

TVersionController::TVersionController(TWorkspace& workspace, const TStripView& view,
                                       TViewPlace& place, TStatusLine& status, TFileDialog& open,
                                       TFormUi& ui, QWidget& window)
    : TController(ui, window),
      Reporter(AddAction(text::kReporter, {}, [this] { Carry(); })),
      workspace_(workspace),
      view_(view),
      place_(place),
      status_(status),
      openDialog_(open) {
  workspace_.Document().AddListener(*this);
  Reporter->setEnabled(false);
}

// The document holds this listener by reference, so it is removed before the controller goes.
TVersionController::~TVersionController() { workspace_.Document().RemoveListener(*this); }

void TVersionController::DocumentChanged(const TDocumentChange& change) {
  if (change.file) Reporter->setEnabled(workspace_.Document().IsOpen());
}

// The path is taken by value because LocateFrom runs the shared open dialog again, which replaces
// its FileName; a reference to that string would then name the reference firmware.
bool TVersionController::Offer(QString path, const QString& note, bool asIs) {
  switch (ui_.AskLocate(note, asIs, &window_)) {
    case TLocateAnswer::LikeOther:
      LocateFrom(path);
      return false;
    case TLocateAnswer::ByEye:
      LocateByEye(path);
      return false;
    case TLocateAnswer::AsIs:
      // The answer counts only if the choice was offered.
      return asIs;
    case TLocateAnswer::Cancel:
      return false;
  }
  return false;
}

void TVersionController::LocateFrom(const QString& path) {
  openDialog_.Filter = FilterFor(TContent::Firmware, TUse::Read);
  openDialog_.Title = QString::fromUtf8(text::kReferenceTitle);
  const bool chosen = ui_.Execute(openDialog_, &window_);
  // Cleared whether or not a file was chosen, since the dialog is shared and the title belongs to
  // this use alone.
  openDialog_.Title.clear();
  if (!chosen) return;
  TStripDocument reference;
  reference.Open(CorePath(openDialog_.FileName));
  THexSpace space = LoadHexSpace(CorePath(path));
  const TStripPlace place =
      PlaceLike(space, reference.StripBitmap(), FileNameOf(openDialog_.FileName));
  OpenAt(path, std::move(space), place);
}

void TVersionController::LocateByEye(const QString& path) {
  THexSpace space = LoadHexSpace(CorePath(path));
  // Where the strip lies now when it is this firmware that is open, else the first data.
  TStripPlace start;
  const TStripDocument& open = workspace_.Document();
  if (open.IsOpen() && open.Place() && open.FileName() == CorePath(path)) {
    start = *open.Place();
  } else {
    start.runs[0] = space.Blocks().empty() ? 0 : space.Blocks().front().address;
    // The second run starts where the first ends, so runs[0] must be set first. The end is
    // compared in 64 bits: 0x100000000 becomes 0xFFFFFFFF instead of wrapping to 0.
    start.runs[1] =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(RunEnd(start, 0), 0xFFFFFFFF));
  }
  const std::optional<TStripPlace> place = ui_.AskStripPlace(space, start, view_.Zoom(), &window_);
  if (!place) return;
  OpenAt(path, std::move(space), *place);
}

void TVersionController::OpenAt(const QString& path, THexSpace space, const TStripPlace& place) {
  // The document opens first, so an exception here leaves the gestures and the scroll position as
  // they were.
  workspace_.Document().OpenAt(CorePath(path), std::move(space), place);
  workspace_.EndGestures();
  place_.ShowColumn(0);
}

TStripDocument TVersionController::OpenVersion(const QString& path, const TBitmap& reference,
                                               const std::string& referenceName) {
  try {
    // The qualifier reaches the free function, which this member's name would otherwise hide.
    return vk::OpenVersion(CorePath(path), reference, referenceName);
  } catch (const EConvertError&) {
    // Which of the two files it was.
    throw EConvertError(FileNameOf(path) + " : " + CurrentErrorText());
  }
}

void TVersionController::Carry() {
  TStripDocument& target = workspace_.Document();
  if (!target.IsOpen()) return;
  if (carryDialog_.FileName.isEmpty()) carryDialog_.FileName = openDialog_.FileName;
  carryDialog_.Filter = FilterFor(TContent::Firmware, TUse::Read);
  carryDialog_.Title = QString::fromUtf8(text::kEditedTitle);
  if (!ui_.Execute(carryDialog_, &window_)) return;
  // Copied before the same dialog runs again for the original and overwrites FileName.
  const QString editedPath = carryDialog_.FileName;
  carryDialog_.Title = QString::fromUtf8(text::kOriginalTitle);
  if (!ui_.Execute(carryDialog_, &window_)) return;
  const QString originalPath = carryDialog_.FileName;

  // The original found from the strip open, the edited one from the original's.
  const TStripDocument original =
      OpenVersion(originalPath, target.StripBitmap(), FileNameOf(FromCorePath(target.FileName())));
  const TStripDocument edited =
      OpenVersion(editedPath, original.StripBitmap(), FileNameOf(originalPath));
  // Both firmwares are loaded by now, so a cancelled dialog or a failed read has ended the command
  // without disturbing the selection or the strip.
  workspace_.EndGestures();
  workspace_.Selection().PutDown();
  const TCarriedCells carried =
      CarryChanges(original.StripBitmap(), edited.StripBitmap(), target.StripBitmap(), false);
  if (carried.taken.empty() && carried.conflicts.empty()) {
    ui_.ShowMessage(QString::fromUtf8(text::kNothingToCarry), &window_);
    return;
  }
  // With conflicts alone nothing is put, and the document records no change.
  if (!carried.taken.empty()) target.Put(carried.strip, {0, 0});
  status_.ShowNote(QString::fromStdString(text::CarriedText(static_cast<int>(carried.taken.size()),
                                                            carried.conflicts)),
                   0);
  if (!carried.conflicts.empty()) {
    const TRegion first = RegionOfCells({carried.conflicts.front(), carried.conflicts.front()});
    workspace_.Selection().Select(first);
    place_.KeepInView(first);
  } else {
    // Without conflicts, taken cannot be empty here: the early return above covered the case where
    // both are.
    place_.KeepInView(RegionOfCells({carried.taken.front(), carried.taken.front()}));
  }
}

}  // namespace vk
