/*
 * Checks that a workspace tells its listeners about three things: what is unsaved, whether a
 * comparison is held, and whether a mouse gesture is under way. A recording listener keeps the
 * changes it is told, and the tests count those with a given flag set, before and after an action.
 * The actions go through the workspace's own parts, such as the strip document, the selection and
 * the character table, with the example hex file opened first. The listeners are locals added by
 * reference, so each test removes its own before it ends.
 */
#include "document/workspace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

using test::TempDir;
using test::WriteBytes;

const std::string kDemo = std::string(test::kSourceDir) + "/examples/demo.hex";

// Every change a workspace told, in turn.
struct TWorkspaceHeard : TWorkspaceListener {
  std::vector<TWorkspaceChange> changes;
  void WorkspaceChanged(const TWorkspaceChange& change) override { changes.push_back(change); }
  // The member pointer picks the flag to count, so one change with several flags set adds to the
  // count of each.
  int Count(bool TWorkspaceChange::*field) const {
    int count = 0;
    for (const TWorkspaceChange& change : changes) count += change.*field ? 1 : 0;
    return count;
  }
};

// One place says what is unsaved: the firmware's strip, a floating piece over it, the table;
// each told as it changes.
TEST(Workspace, SaysWhatHoldsChangesNotSaved) {
  TempDir dir;
  TWorkspace workspace;
  TWorkspaceHeard heard;
  workspace.AddListener(heard);
  EXPECT_EQ(workspace.Unsaved(), TUnsaved{});
  workspace.Document().Open(kDemo);
  EXPECT_FALSE(workspace.Unsaved().Any());
  // A pixel painted the other colour.
  const auto flip = [&workspace](int x, int y) {
    // Reading the pixel first makes the stroke a real change whatever the file holds there.
    const TColor was = workspace.Document().StripBitmap().Pixel(x, y);
    workspace.Document().Draw({{x, y}}, was == kBlack ? kWhite : kBlack);
  };

  // The rows run in order and build on each other. In each result the strip or piece comes first
  // and the table second. The final undo takes back the stroke at 1, 1, the only one drawn since
  // the strip was saved.
  const struct {
    const char* step;
    std::function<void()> run;
    TUnsaved unsaved;
  } steps[] = {
      {"a stroke", [&] { flip(0, 0); }, {true, false}},
      {"saved", [&] { workspace.Document().Save(dir.File("fw.hex")); }, {false, false}},
      {"a piece floats", [&] { workspace.Selection().Float(TBitmap(2, 2), {5, 0}); },
       {true, false}},
      {"dropped", [&] { workspace.Selection().Drop(); }, {false, false}},
      {"a cell's character", [&] { workspace.Characters().Set(33, U'A'); }, {false, true}},
      {"a stroke too", [&] { flip(1, 1); }, {true, true}},
      {"the table saved", [&] { workspace.Characters().Save(dir.File("t.tbl")); }, {true, false}},
      {"undone", [&] { workspace.Document().Undo(); }, {false, false}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // Taken before the step, so the check below shows that this step was told, not an earlier one.
    const int told = heard.Count(&TWorkspaceChange::unsaved);
    s.run();
    EXPECT_EQ(workspace.Unsaved(), s.unsaved);
    EXPECT_GT(heard.Count(&TWorkspaceChange::unsaved), told);
  }
  workspace.RemoveListener(heard);
}

// The comparison follows the strip's changes and ends with another open.
TEST(Workspace, TheComparisonFollowsTheStrip) {
  TWorkspace workspace;
  TWorkspaceHeard heard;
  workspace.AddListener(heard);
  workspace.Document().Open(kDemo);
  TStripDocument other;
  other.Open(kDemo);
  workspace.Compare(std::move(other));
  ASSERT_NE(workspace.Comparison(), nullptr);
  EXPECT_EQ(workspace.Comparison()->DifferentCells(), 0u);
  const int told = heard.Count(&TWorkspaceChange::comparison);
  EXPECT_GT(told, 0);

  // The test takes a cell as 16 pixels wide, so x = 16 * 7 + 3 = 115 lies in cell 7 and one pixel
  // makes one cell differ.
  const TColor at = workspace.Document().StripBitmap().Pixel(16 * 7 + 3, 4);
  workspace.Document().Draw({{16 * 7 + 3, 4}}, at == kBlack ? kWhite : kBlack);
  EXPECT_EQ(workspace.Comparison()->DifferentCells(), 1u);
  EXPECT_TRUE(workspace.Comparison()->Differs(7));
  EXPECT_GT(heard.Count(&TWorkspaceChange::comparison), told);
  workspace.Document().Undo();
  EXPECT_EQ(workspace.Comparison()->DifferentCells(), 0u);

  workspace.Document().Open(kDemo);
  EXPECT_EQ(workspace.Comparison(), nullptr) << "another open ends it";
  // The document was moved from above, so it is opened again before it is handed over a second
  // time.
  other.Open(kDemo);
  workspace.Compare(std::move(other));
  workspace.EndComparison();
  EXPECT_EQ(workspace.Comparison(), nullptr);
  workspace.RemoveListener(heard);
}

// A command that changes the strip ends the mouse's gesture first, and lets a held piece go.
TEST(Workspace, EndGesturesEndsTheGestureAndLetsThePieceGo) {
  struct TLine : TGesture {
    int ended = 0;
    void EndGesture() override { ++ended; }
  } line;
  TWorkspace workspace;
  workspace.Document().Open(kDemo);
  TWorkspaceHeard heard;
  workspace.AddListener(heard);
  workspace.BeginGesture(line);
  EXPECT_TRUE(workspace.GestureUnderWay());
  workspace.Selection().Float(TBitmap(4, 4), {10, 2});
  ASSERT_TRUE(workspace.Selection().Grab({11, 3}));
  workspace.EndGestures();
  EXPECT_EQ(line.ended, 1);
  EXPECT_FALSE(workspace.GestureUnderWay());
  EXPECT_FALSE(workspace.Selection().Grabbed());
  // One telling for the start of the gesture and one for its end.
  EXPECT_EQ(heard.Count(&TWorkspaceChange::gesture), 2);
  // Ended by itself, it is not ended again.
  workspace.BeginGesture(line);
  workspace.GestureEnded();
  workspace.EndGestures();
  EXPECT_EQ(line.ended, 1);
  workspace.RemoveListener(heard);
}

}  // namespace
}  // namespace vk
