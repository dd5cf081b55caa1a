/*
 * Checks how a file's bytes become the fixed number of lines of a TFirm, how these are written
 * back, and what a failed load or save leaves behind. One table of byte strings drives the
 * reading: each case is loaded, compared line by line, saved, and compared with the bytes that
 * SavedForm builds. Failures are caught as a code and a message, so that they compare like values.
 * The save tests start from a longer file already at the target, and list the folder afterwards to
 * show that no temporary file remains. Several cases rely on the devices of Linux and on a child
 * process.
 */
#include "firmware/firm_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "base/errors.h"
#include "base/error_texts.h"
#include "demo_firmware.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {

// Stands in vk, outside the unnamed namespace, because GoogleTest finds it through the namespace
// of its argument's type.
void PrintTo(const TUnheldText& u, std::ostream* os) {
  *os << "{cutLine " << u.cutLine << ", linesAfterLast " << u.linesAfterLast << "}";
}

namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The names of the read cases spell this count out as 15432.
constexpr int kLines = TFirm::kLineCount;

// Each line gets its end, the last one too: Numbered(2, "\n") gives "L1\nL2\n".
std::string Numbered(int count, const char* lineEnd) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "L" + std::to_string(n) + lineEnd;
  return text;
}

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back("L" + std::to_string(n));
  return lines;
}

// The bytes a save must write for these first lines, the rest empty.
std::string SavedForm(const std::vector<std::string>& lines) {
  // A save writes all kLines lines whatever was loaded: for {"ab", "cd"} that is two lines of text
  // and then 15430 bare CR LF.
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  for (std::size_t n = lines.size(); n < static_cast<std::size_t>(kLines); ++n) bytes += "\r\n";
  return bytes;
}

struct ReadCase {
  const char* name;
  std::string file;
  std::vector<std::string> lines;  // the first lines held; all later ones are empty
  // cutLine is the number, from 1, of a line with text after its byte 26, and linesAfterLast
  // counts the lines past the last one held. CRs alone after a byte 26 cut nothing.
  TUnheldText unheld = {};         // what the file holds that no line does
};

std::vector<ReadCase> ReadCases() {
  // With its first byte dropped, the block is 1048575 bytes long, so the CR after it is the last
  // byte of the first read and the LF opens the second.
  const std::string block(1 << 20, 'x');  // the size of one read
  const std::string full = Numbered(kLines, "\r\n");
  return {
      {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"lf", "ab\ncd\n", {"ab", "cd"}},
      {"bare cr only", "ab\rcd\r\ref\r", {"abcdef"}},
      {"lone cr inside a line", "A\rB\r\nC", {"AB", "C"}},
      {"crs inside and around a line", "\rA\r\rB\rC\r\r\nD\r", {"ABC", "D"}},
      {"cr cr lf", "ab\r\r\ncd\r\r\n", {"ab", "cd"}},
      {"byte 26 after the last line", "ab\r\ncd\r\n\x1a", {"ab", "cd"}},
      {"byte 26 ends its line's text",
       "ab\x1a"
       "cd\r\nef\r\n",
       {"ab", "ef"},
       {1, 0}},
      {"byte 26 with only crs after it", "ab\r\ncd\x1a\r\r\nef", {"ab", "cd", "ef"}},
      {"cr before a byte 26",
       "a\rb\x1a"
       "c\rd\n",
       {"ab"},
       {1, 0}},
      {"text after a final byte 26",
       "ab\r\n\x1a"
       "encore",
       {"ab"},
       {2, 0}},
      {"bom, nul and high bytes",
       std::string("\xEF\xBB\xBF:0\0\x80\xFF\r\n\xE9\n", 12),
       {std::string("\xEF\xBB\xBF:0\0\x80\xFF", 8), "\xE9"}},
      {"no final line end", "ab\r\nlast", {"ab", "last"}},
      {"empty file", "", {}},
      {"empty lines", "\r\n\n\r\nx", {"", "", "", "x"}},
      {"1000 lines", Numbered(1000, "\r\n"), NumberedLines(1000)},
      {"more than 15432 lines", Numbered(kLines + 50, "\n"), NumberedLines(kLines), {0, 50}},
      {"a blank line after the last", full + "\r\n", NumberedLines(kLines), {0, 1}},
      {"byte 26 after 15432 lines", full + "\x1a", NumberedLines(kLines)},
      {"text after a byte 26 after 15432 lines",
       full + "\x1a\r\nfin",
       NumberedLines(kLines),
       {0, 2}},
      {"text after a final byte 26 after 15432 lines",
       full + "\x1a"
              "fin",
       NumberedLines(kLines),
       {kLines + 1, 0}},
      {"1000-character line", std::string(1000, 'Z') + "\r\n", {std::string(1000, 'Z')}},
      {"cr lf across two reads", block.substr(1) + "\r\nnext", {block.substr(1), "next"}},
      {"byte 26 in a line across two reads", "a\x1a" + block + "\nb", {"a", "b"}, {1, 0}},
  };
}

TEST(LoadFirm, ReadsLinesAndSavesThemWithCrLf) {
  TempDir dir;
  for (const auto& c : ReadCases()) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("in.hex"), c.file);
    const TFirm firm = LoadFirm(dir.File("in.hex"));
    // A copy made before any line is found shares the bytes, which the original then rewrites
    // where CRs stand inside a line.
    const TFirm copy = firm;
    // Goes through all the lines, not just the expected ones, so text left in a later line is
    // found. The ASSERT stops at the first wrong line instead of reporting thousands.
    for (int n = 1; n <= kLines; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      ASSERT_EQ(firm.Line(n), i < c.lines.size() ? c.lines[i] : "") << "line " << n;
    }
    EXPECT_EQ(copy, firm);
    // The bytes given straight to the constructor must read as the file does.
    EXPECT_EQ(TFirm(c.file), firm);
    EXPECT_EQ(firm.Unheld(), c.unheld);
    EXPECT_EQ(copy.Unheld(), c.unheld);
    SaveFirm(firm, dir.File("out.hex"));
    // What Unheld reports is not written: text after a byte 26 and lines past the last are gone
    // from the saved file.
    EXPECT_EQ(ReadBytes(dir.File("out.hex")), SavedForm(c.lines));
  }
}

TEST(LoadFirm, FullCrLfFileRoundTripsByteForByte) {
  TempDir dir;
  const std::string demo = std::string(test::kSourceDir) + "/examples/demo.hex";
  // Equal bytes can be expected only because the demo already has exactly kLines lines, all ended
  // by CR LF; a save would pad or rewrite another file.
  SaveFirm(LoadFirm(demo), dir.File("copy.hex"));
  EXPECT_EQ(ReadBytes(dir.File("copy.hex")), ReadBytes(demo));
}

TEST(LoadFirm, ShorterSecondLoadKeepsNothingOfTheFirst) {
  TempDir dir;
  std::optional<TFirm> held = LoadFirm(std::string(test::kSourceDir) + "/examples/demo.hex");
  WriteBytes(dir.File("short.hex"), Numbered(100, "\r\n"));
  held = LoadFirm(dir.File("short.hex"));
  EXPECT_EQ(held->Line(100), "L100");
  for (int n = 101; n <= kLines; ++n) ASSERT_EQ(held->Line(n), "") << n;
}

// The code and message of the EInOutError that `call` raises; {0, ""} for none.
struct Failure {
  int code = 0;
  std::string message;
  friend bool operator==(const Failure&, const Failure&) = default;
};

// Catches EInOutError alone; an exception of another type goes through and fails the test.
Failure FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EInOutError& e) {
    return {e.Code(), e.Message()};
  }
  return {};
}

void PrintTo(const Failure& f, std::ostream* os) { *os << f.code << " \"" << f.message << "\""; }

TEST(LoadFirm, FailuresCarryTheirCodeAndLeaveTheHeldLines) {
  TempDir dir;
  // Starts from lines that are not empty, so that a failed load which cleared them would show.
  std::optional<TFirm> held = demo::FirmwareFromStrip(demo::DemoStrip());
  const TFirm before = *held;
  ::mkdir(dir.File("folder").c_str(), 0755);
  const struct {
    std::string path;
    Failure failure;
  } cases[] = {
      {dir.File("missing.hex"), {2, "Fichier introuvable"}},
      {dir.File("nofolder/missing.hex"), {3, "Nom de fichier incorrect"}},
      {dir.File("folder"), {5, "Accès au fichier refusé"}},
      {"/dev/zero", {223, "Fichier trop volumineux"}},  // read up to the limit, no further
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // LoadFirm throws before the assignment takes place, so `held` keeps its value.
    EXPECT_EQ(FailureOf([&] { held = LoadFirm(c.path); }), c.failure);
    EXPECT_EQ(*held, before);
  }
  EXPECT_EQ(dir.Listing(), "folder\n");  // a load never creates a file
}

class SaveFirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    firm_.SetLine(1, ":00000001FF");
    // 148894 bytes against the 30875 of a saved firm_, so a save that overwrote the file without
    // shortening it would leave a visible tail.
    old_ = Numbered(20000, "\r\n");  // longer than anything saved here
    WriteBytes(target_, old_);
  }

  TempDir dir_;
  TFirm firm_;
  // Declared after dir_, whose path it needs: members are initialised in the order of their
  // declaration.
  std::string target_ = dir_.File("target.hex");
  std::string old_;
};

TEST_F(SaveFirmTest, ReplacesALongerFileWhole) {
  SaveFirm(firm_, target_);
  EXPECT_EQ(ReadBytes(target_), SavedForm({":00000001FF"}));
  EXPECT_EQ(dir_.Listing(), "target.hex\n");
}

// Renaming a new file over the target needs only write permission on the folder, so the refusal
// has to come from a check of the target itself.
TEST_F(SaveFirmTest, ReadOnlyTargetIsRefusedAndUnchanged) {
  ::chmod(target_.c_str(), 0444);
  EXPECT_EQ(FailureOf([&] { SaveFirm(firm_, target_); }), (Failure{5, "Accès au fichier refusé"}));
  EXPECT_EQ(ReadBytes(target_), old_);
  EXPECT_EQ(dir_.Listing(), "target.hex\n");
}

TEST_F(SaveFirmTest, MissingFolderAndFullDevice) {
  EXPECT_EQ(FailureOf([&] { SaveFirm(firm_, dir_.File("nofolder/x.hex")); }),
            (Failure{3, "Nom de fichier incorrect"}));
  // A full disk has the system's own French text.
  EXPECT_EQ(FailureOf([&] { SaveFirm(firm_, "/dev/full"); }),
            (Failure{112, "Espace insuffisant sur le disque"}));
}

TEST_F(SaveFirmTest, KeepsPermissionsAndFollowsLinks) {
  ::chmod(target_.c_str(), 0640);
  // The relative link resolves from its own folder, so it leads to target_.
  ASSERT_EQ(::symlink("target.hex", dir_.File("link.hex").c_str()), 0);
  SaveFirm(firm_, dir_.File("link.hex"));
  struct stat st {};
  // lstat looks at the link itself, which must still be one; the stat below follows it to the
  // file.
  ASSERT_EQ(::lstat(dir_.File("link.hex").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(target_), SavedForm({":00000001FF"}));
  EXPECT_EQ(dir_.Listing(), "link.hex\ntarget.hex\n");
}

TEST_F(SaveFirmTest, DevicesAreWrittenInPlaceAndLongNamesWork) {
  SaveFirm(firm_, "/dev/null");
  struct stat st {};
  // A save that renamed a new file into place would have left a regular file here instead of the
  // character device.
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // Linux file systems commonly allow 255 bytes in a name, so a temporary name made by adding more
  // than 5 characters to this one would be refused.
  const std::string longName(250, 'n');
  SaveFirm(firm_, dir_.File(longName));
  EXPECT_EQ(ReadBytes(dir_.File(longName)), SavedForm({":00000001FF"}));
}

TEST_F(SaveFirmTest, FailurePartWayLeavesTheOldFileAndNoTemporary) {
  // The child may write only 4 KiB per file: the save fails in the middle of its data.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signal sent at the size limit would kill the child by default; when it is ignored, the
    // write fails with an error that SaveFirm can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TFirm big;
    // 42 bytes a line with its end make 648144 bytes, far beyond the limit of 4096.
    for (int n = 1; n <= kLines; ++n) big.SetLine(n, std::string(40, 'A'));
    // The child answers by its exit status, since a failed expectation there would not reach the
    // parent. It leaves through _exit, which runs no destructors, so the fixture's folder is left
    // to the parent.
    const Failure failure = FailureOf([&] { SaveFirm(big, target_); });
    ::_exit(failure == Failure{223, "Fichier trop volumineux"} ? 0 : 1);
  }
  int status = 0;
  // Waits for the child to end before the target and the folder are looked at.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another failure than 223 \"Fichier trop volumineux\"";
  EXPECT_EQ(ReadBytes(target_), old_);
  EXPECT_EQ(dir_.Listing(), "target.hex\n");
}

}  // namespace
}  // namespace vk
