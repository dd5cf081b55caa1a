// vornakelpid-cli run as a separate process: exit status, standard output and error, and the
// files left behind. Expected files come from the demo fixtures, which build records with plain
// integer arithmetic, and from the core's BMP writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/french.h"
#include "base/sys_file.h"
#include "demo_firmware.h"
#include "firmware/firm_store.h"
#include "font/char_table.h"
#include "picture/bitmap.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "strip/strip_codec.h"
#include "support/bmp_reader.h"
#include "support/bmp_writer.h"
#include "support/command_cases.h"
#include "support/firm_edit.h"
#include "support/firm_versions.h"
#include "support/font_readers.h"
#include "support/gzip.h"
#include "support/missing.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

using test::CommandCase;
using test::Expected;
using test::ExpectFilesAfter;
using test::Fixture;
using test::FixtureBytes;
using test::Given;
using test::Job;
using test::OtherStrip;
using test::PutGivenFiles;
using test::ReadBytes;
using test::TempDir;
using test::Told;
using test::WithChar;
using test::WithDir;
using test::WithLine;
using test::WriteBytes;

// Set by scripts/test to the Windows build's folder, these tests run the Windows companion under
// Wine; a test of what only Linux has is skipped there.
const char* WindowsBuild() {
  const char* build = std::getenv("VK_WINDOWS_BUILD");
  return build != nullptr && *build != 0 ? build : nullptr;
}

#define SKIP_UNDER_WINE() \
  if (WindowsBuild() != nullptr) GTEST_SKIP() << "Linux only"
#define SKIP_UNLESS_WINE() \
  if (WindowsBuild() == nullptr) GTEST_SKIP() << "Windows only"

struct Outcome {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakKb = 0;  // the process's peak resident memory
};

// Runs the program and arguments `copies` in `workDir`; standard output goes to `stdoutPath`
// when given.
Outcome RunProgram(const std::string& workDir, std::vector<std::string> copies,
                   const std::string& stdoutPath = {}) {
  TempDir captures;
  const std::string outPath = stdoutPath.empty() ? captures.File("out") : stdoutPath;
  const std::string errPath = captures.File("err");
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  // The child's peak memory counts the pages it shares with this process until its exec: what
  // earlier tests freed here goes back to the system first, so that it is not counted.
  ::malloc_trim(0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::chdir(workDir.c_str()) != 0 || ::dup2(out, 1) < 0 ||
        ::dup2(err, 2) < 0) {
      ::_exit(127);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  Outcome outcome;
  int wstatus = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &wstatus, 0, &usage) == pid && WIFEXITED(wstatus)) {
    outcome.status = WEXITSTATUS(wstatus);
  }
  outcome.peakKb = usage.ru_maxrss;
  if (stdoutPath.empty()) outcome.out = ReadBytes(outPath);
  outcome.err = ReadBytes(errPath);
  return outcome;
}

// A program of the Windows build, under Wine: its path under the build folder, and arguments.
std::vector<std::string> UnderWine(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), {"wine", std::string(WindowsBuild()) + "/" + program});
  return args;
}

// Runs the companion, the Windows one under Wine, in `workDir` with `args`.
Outcome RunCli(const std::string& workDir, std::vector<std::string> args,
               const std::string& stdoutPath = {}) {
  if (WindowsBuild() != nullptr) {
    return RunProgram(workDir, UnderWine("src/cli/vornakelpid-cli.exe", std::move(args)),
                      stdoutPath);
  }
  args.insert(args.begin(), test::kCliPath);
  return RunProgram(workDir, std::move(args), stdoutPath);
}

std::string Canonical(const std::filesystem::path& p) {
  return std::filesystem::canonical(p).string();
}

// A message that names files under `dir`, as the companion shows it: on Windows, under Wine,
// "/tmp/x/a.bmp" is "Z:\\tmp\\x\\a.bmp", Wine's drive Z: being the Linux root.
std::string ShownWithDir(std::string text, const std::filesystem::path& dir) {
  if (WindowsBuild() == nullptr) return WithDir(text, Canonical(dir));
  // Each "{dir}/…" runs to the closing quote of the path.
  for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    const std::size_t end = text.find('"', at);
    std::string path = "Z:" + Canonical(dir) + text.substr(at + 5, end - at - 5);
    std::replace(path.begin(), path.end(), '/', '\\');
    text.replace(at, end - at, path);
    at += path.size();
  }
  return text;
}

TFirm DemoFirm() { return demo::FirmwareFromStrip(demo::DemoStrip()); }

// A firmware refused at its open for what its records hold, rather than for its file or for
// holding no record at all: the companion then names the options for another version. A case
// with a notice got past the open, whose refusal would come before it.
std::string PlaceHint(const CommandCase& c) {
  const bool decoded = c.text.find("valeur entière") != std::string::npos ||
                       c.text.find("enregistrement trop court") != std::string::npos;
  const bool noRecord = c.text.find("n'est pas un fichier Intel HEX") != std::string::npos ||
                        c.text.find("est vide") != std::string::npos;
  if (c.told != Told::Error || c.about != c.files[0] || !c.notice.empty() || !decoded || noRecord) {
    return {};
  }
  return "Une autre version du firmware ? --like RÉFÉRENCE.hex cherche la bande d'après un "
         "firmware connu, --at ADRESSE[,ADRESSE] la prend à ces adresses.\n";
}

// The file commands' table, through the command line.
class CliJob : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CliJob, StatusMessageAndFiles) {
  const CommandCase& c = GetParam();
  TempDir dir;
  const std::string before = PutGivenFiles(c, dir);
  std::vector<std::string> args = {c.job == Job::Export ? "export" : "import"};
  args.insert(args.end(), c.files.begin(), c.files.end());

  const Outcome run = RunCli(dir.Path().string(), args);

  EXPECT_EQ(run.status, c.told == Told::Nothing ? 0 : 1);
  // The window's text, after the program's name and the file it is about.
  EXPECT_EQ(run.err,
            (c.notice.empty() ? "" : c.notice + "\n") +
                (c.told == Told::Nothing ? ""
                                         : "vornakelpid-cli: " + c.about + " : " +
                                               ShownWithDir(c.text, dir.Path()) + "\n" +
                                               PlaceHint(c)));
  EXPECT_EQ(run.out, "");
  ExpectFilesAfter(c, dir, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliJob, ::testing::ValuesIn(test::CommandCases()),
                         [](const auto& info) { return info.param.title; });

TEST(CliJobs, ExportedPictureImportsBackToTheSameFirmware) {
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmOther));
  ASSERT_EQ(RunCli(dir.Path().string(), {"export", "fw.hex", "pic.bmp"}).status, 0);
  const Outcome run = RunCli(dir.Path().string(), {"import", "fw.hex", "pic.bmp", "out.hex"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadBytes(dir.File("out.hex")) == FixtureBytes(Fixture::FirmOther));
}

// Pictures through PNG files, named in any case: what leaves as a PNG comes back as the same
// firmware, byte for byte.
TEST(CliJobs, PngRoundTripsGiveTheSameFirmware) {
  const struct {
    const char* what;
    Fixture firmware;  // fw.hex, and the firmware expected back in out.hex
    std::vector<std::vector<std::string>> steps;
  } cases[] = {
      {"export, import",
       Fixture::FirmOther,
       {{"export", "fw.hex", "pic.png"}, {"import", "fw.hex", "pic.png", "out.hex"}}},
      {"upper case",
       Fixture::FirmDemo,
       {{"export", "fw.hex", "Bande.PNG"}, {"import", "fw.hex", "Bande.PNG", "out.hex"}}},
      {"into another firmware",
       Fixture::FirmOther,
       {{"export", "fw.hex", "pic.png"}, {"import", "demo.hex", "pic.png", "out.hex"}}},
      {"every cell",
       Fixture::FirmOther,
       {{"cells", "fw.hex", "0-422", "c.png"}, {"put", "demo.hex", "c.png", "0", "out.hex"}}},
      {"cells one by one",
       Fixture::FirmOther,
       {{"cells", "fw.hex", "0-210", "a.png"},
        {"cells", "fw.hex", "211-422", "b.png"},
        {"put", "demo.hex", "a.png", "0", "half.hex"},
        {"put", "half.hex", "b.png", "211", "out.hex"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteBytes(dir.File("fw.hex"), FixtureBytes(c.firmware));
    WriteBytes(dir.File("demo.hex"), FixtureBytes(Fixture::FirmDemo));
    for (const std::vector<std::string>& step : c.steps) {
      const Outcome run = RunCli(dir.Path().string(), step);
      ASSERT_EQ(run.status, 0) << step[0] << ": " << run.err;
      EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(ReadBytes(dir.File("out.hex")) == FixtureBytes(c.firmware));
  }
}

// Past the file size limit a firmware and a picture fail alike, leaving no file.
TEST(CliJobs, FileSizeLimitFailsCleanly) {
  SKIP_UNDER_WINE();
  const struct {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"import fw.hex pic.bmp out.hex", 1,
       "1495 points ni noirs ni blancs seront enregistrés en blanc\n"
       "vornakelpid-cli: out.hex : Fichier trop volumineux.\n"},
      {"export fw.hex out.bmp", 1, "vornakelpid-cli: out.bmp : Fichier trop volumineux.\n"},
      {"diff fw.hex fw.hex out.bmp", 2, "vornakelpid-cli: out.bmp : Fichier trop volumineux.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Under a 100 KiB file size limit neither the 1.2 MB firmware nor the 433 KB picture fits.
    TempDir dir;
    WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmOther));
    WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpOther));
    const std::string before = dir.Listing();
    const std::string command = "cd '" + dir.Path().string() + "' && ulimit -f 100 && exec '" +
                                std::string(test::kCliPath) + "' " + c.args + " >/dev/null 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(ReadBytes(dir.File("err.txt")), c.err);
    ::unlink(dir.File("err.txt").c_str());
    EXPECT_EQ(dir.Listing(), before);
  }
}

TEST(CliJobs, ExportToAPipe) {
  SKIP_UNDER_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmOther));
  ASSERT_EQ(RunCli(dir.Path().string(), {"export", "fw.hex", "file.bmp"}).status, 0);
  // A pipe cannot be replaced by a renamed file: the picture is written into it.
  const std::string command = "cd '" + dir.Path().string() + "' && '" + std::string(test::kCliPath) +
                              "' export fw.hex /dev/stdout | cat > piped.bmp";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(ReadBytes(dir.File("piped.bmp")) == ReadBytes(dir.File("file.bmp")));
  EXPECT_EQ(ReadBytes(dir.File("piped.bmp")).size(), 433206u);
}

// Whether `text` is valid UTF-8.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC2 ? 2
                                              : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Inputs that no real file is like: devices that never end, a huge sparse file, a picture header
// that claims a huge picture. Each command, in each of its input slots, answers with a message
// instead of filling the memory.
TEST(CliLimits, EndlessAndHugeInputsAreReadOnlyAsFarAsNeeded) {
  SKIP_UNDER_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpOther));
  {
    const int fd = ::open(dir.File("sparse").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
    ::close(fd);
  }
  std::string huge = FixtureBytes(Fixture::BmpOther).substr(0, 54);
  test::PutLe32(huge, test::kBmpWidthAt, 16384);
  test::PutLe32(huge, test::kBmpHeightAt, 16384);
  WriteBytes(dir.File("huge.bmp"), huge);
  // A picture is read as PNG by its name alone: the same inputs under PNG names.
  WriteBytes(dir.File("huge.png"),
             test::WithHeaderField(
                 test::WithHeaderField(FixtureBytes(Fixture::PngOther), test::kPngWidthAt, 16384),
                 test::kPngHeightAt, 16384)
                 .substr(0, test::kPngHeaderEnd));
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    ASSERT_EQ(::symlink(device, dir.File(std::string(device).substr(5) + ".png").c_str()), 0);
  }
  ASSERT_EQ(::symlink("sparse", dir.File("sparse.png").c_str()), 0);
  // Fonts: the same inputs under font names, a PSF header claiming 2^32 - 1 glyphs, and 16 MiB
  // of text and a byte more in a small gzip file.
  ASSERT_EQ(::symlink("/dev/zero", dir.File("zero.hex").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/urandom", dir.File("urandom.psf").c_str()), 0);
  ASSERT_EQ(::symlink("sparse", dir.File("sparse.bdf").c_str()), 0);
  WriteBytes(dir.File("huge.psf"), std::string("\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\0\0\0\0"
                                               "\xFF\xFF\xFF\xFF\x20\0\0\0\x10\0\0\0\x10\0\0\0",
                                               32));
  WriteBytes(dir.File("bomb.hex.gz"), test::Gzipped(std::string(kMaxReadBytes + 1, '0')));

  const std::string tooLarge = "Fichier trop volumineux.\n";
  const std::string invalid = "Image bitmap incorrecte.\n";
  const std::nullopt_t any = std::nullopt;  // a message that depends on the random bytes read
  const struct {
    std::vector<std::string> args;
    int status;
    std::optional<std::string> err;  // after "vornakelpid-cli: FILE : ", FILE the second operand
  } cases[] = {
      {{"check", "/dev/zero"}, 2, tooLarge},
      {{"check", "/dev/urandom"}, 2, tooLarge},
      {{"check", "sparse"}, 2, tooLarge},
      {{"check", "huge.bmp"}, 1, ""},  // a report of what is wrong with it
      {{"export", "/dev/zero", "out.bmp"}, 1, tooLarge},
      {{"export", "/dev/urandom", "out.bmp"}, 1, any},
      {{"export", "sparse", "out.bmp"}, 1, tooLarge},
      {{"export", "huge.bmp", "out.bmp"},
       1,
       "« huge.bmp » n'est pas un fichier Intel HEX : sa ligne n'est pas un enregistrement. "
       "Ligne 1380 : enregistrement trop court.\n"},
      {{"import", "/dev/zero", "pic.bmp", "out"}, 1, tooLarge},
      {{"import", "/dev/urandom", "pic.bmp", "out"}, 1, any},
      {{"import", "sparse", "pic.bmp", "out"}, 1, tooLarge},
      {{"import", "fw.hex", "/dev/zero", "out"}, 1, invalid},
      {{"import", "fw.hex", "/dev/urandom", "out"}, 1, any},
      {{"import", "fw.hex", "sparse", "out"}, 1, invalid},
      {{"import", "fw.hex", "huge.bmp", "out"}, 1, "Taille de l'image incorrecte\n"},
      {{"import", "fw.hex", "zero.png", "out"}, 1, invalid},
      {{"import", "fw.hex", "urandom.png", "out"}, 1, any},
      {{"import", "fw.hex", "sparse.png", "out"}, 1, invalid},
      {{"import", "fw.hex", "huge.png", "out"}, 1, "Taille de l'image incorrecte\n"},
      {{"put", "fw.hex", "urandom.png", "0", "out"}, 1, any},
      {{"diff", "/dev/zero", "fw.hex"}, 2, tooLarge},
      {{"diff", "fw.hex", "sparse"}, 2, tooLarge},
      {{"font", "import", "fw.hex", "zero.hex", "out"}, 1, tooLarge},
      {{"font", "import", "fw.hex", "urandom.psf", "out"}, 1, tooLarge},
      {{"font", "import", "fw.hex", "sparse.bdf", "out"}, 1, tooLarge},
      {{"font", "import", "fw.hex", "huge.psf", "out"},
       1,
       "Police incorrecte : le fichier s'arrête avant la fin de ses glyphes (4294967295 "
       "annoncés)\n"},
      {{"font", "import", "fw.hex", "bomb.hex.gz", "out"}, 1, tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2 % c.args.size()]);
    const Outcome run = RunCli(dir.Path().string(), c.args);
    EXPECT_EQ(run.status, c.status);
    // The file the message is about: the first that is not fw.hex.
    const std::size_t first = c.args[0] == "font" ? 2 : 1;
    const std::string& about = c.args[first] != "fw.hex" ? c.args[first] : c.args[first + 1];
    if (c.err && c.err->empty()) {
      EXPECT_EQ(run.err, "");
    } else if (c.err) {
      EXPECT_EQ(run.err, "vornakelpid-cli: " + about + " : " + *c.err);
    } else {
      EXPECT_EQ(run.err.rfind("vornakelpid-cli: " + about + " : ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_TRUE(IsUtf8(run.err)) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bmp")));
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(run.peakKb, 64 * 1024);
#endif
  }
}

// The largest firmwares the read limit lets through, every line with a CR inside it (text the
// program drops), or one line of nearly all of it with a CR in its middle, read from files and
// from pipes: every command stays under 64 MB.
TEST(CliLimits, TheLargestFirmwaresTakeLittleMemory) {
  SKIP_UNDER_WINE();
  TempDir dir;
  const TFirm demo = DemoFirm();
  const std::size_t perLine = kMaxReadBytes / TFirm::kLineCount;
  std::string big;
  big.reserve(kMaxReadBytes);
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    std::string line(demo.Line(n));
    line += '\r';
    line.resize(perLine - 1, 'X');
    (big += line) += '\n';
  }
  ASSERT_LE(big.size(), kMaxReadBytes);
  WriteBytes(dir.File("a.hex"), big);
  WriteBytes(dir.File("b.hex"), big);
  // The demo firmware with its first line grown to the read limit, a CR in its middle.
  std::string longLine = FirmToBytes(demo);
  const std::size_t grown = kMaxReadBytes - longLine.size();
  longLine.insert(longLine.find('\r'),
                  std::string(grown / 2, 'X') + '\r' + std::string(grown - grown / 2 - 1, 'X'));
  ASSERT_EQ(longLine.size(), kMaxReadBytes);
  WriteBytes(dir.File("c.hex"), longLine);
  WriteBytes(dir.File("d.hex"), longLine);
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpDemo));
  // The pipes and the files their writers give.
  const std::map<std::string, std::string> pipes = {
      {"pa", "a.hex"}, {"pb", "b.hex"}, {"pc", "c.hex"}, {"pd", "d.hex"}};
  for (const auto& [pipe, source] : pipes) {
    ASSERT_EQ(::mkfifo(dir.File(pipe).c_str(), 0600), 0);
  }
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"diff", "a.hex", "b.hex"}, 0},
      {{"diff", "pa", "pb"}, 0},
      {{"check", "a.hex"}, 1},
      {{"check", "pa"}, 1},
      {{"export", "pa", "out.bmp"}, 0},
      {{"import", "a.hex", "pic.bmp", "out.hex"}, 0},
      {{"import", "pa", "pic.bmp", "out.hex"}, 0},
      {{"diff", "c.hex", "d.hex"}, 0},
      {{"diff", "pc", "pd"}, 0},
      {{"check", "c.hex"}, 1},
      {{"import", "c.hex", "pic.bmp", "out.hex"}, 0},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // Writers for the pipes, which wait until the program opens them.
    for (const std::string& a : c.args) {
      if (const auto pipe = pipes.find(a); pipe != pipes.end()) {
        ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && (timeout 60 cat " +
                               pipe->second + " > " + a + " &)")
                                  .c_str()),
                  0);
      }
    }
    const Outcome run = RunCli(dir.Path().string(), c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(run.peakKb, 64 * 1024);
#endif
  }
}

// A closed pipe ends the job as a failed write, with a message while standard error is open:
// the file written into the pipe is named, or standard output.
TEST(CliPipes, AClosedPipeIsAFailedJob) {
  SKIP_UNDER_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpDemo));
  // Every line wrong: a report far longer than a pipe holds.
  std::string bad;
  for (int n = 0; n < TFirm::kLineCount; ++n) bad += "x\n";
  WriteBytes(dir.File("bad.hex"), bad);
  const std::string written = " : Erreur d'écriture dans le flux.\n";
  const struct {
    std::string command;
    std::string status;
    std::string err;
  } cases[] = {
      {"export fw.hex /dev/stdout 2>err | head -c 10", "1",
       "vornakelpid-cli: /dev/stdout" + written},
      {"import fw.hex pic.bmp /dev/stdout 2>err | head -c 1", "1",
       "vornakelpid-cli: /dev/stdout" + written},
      {"diff fw.hex bad.hex /dev/stdout 2>err | head -c 1", "2", ""},
      {"check bad.hex 2>err | head -n 1", "2", "vornakelpid-cli: sortie standard" + written},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    WriteBytes(dir.File("pipe.sh"), "'" + std::string(test::kCliPath) + "' " + c.command +
                                        " >/dev/null; echo ${PIPESTATUS[0]} >status\n");
    ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && bash pipe.sh").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.File("status")), c.status + "\n");
    if (!c.err.empty()) {
      EXPECT_EQ(ReadBytes(dir.File("err")), c.err);
    }
  }
}

TEST(CliJobs, ImportKeepsEveryLineOutsideTheBandsAsRead) {
  // LF line ends, a comment-like line 1529 and a lower-case line outside the bands: all of them
  // leave as read, with CR LF; only the band records are rebuilt.
  TFirm firm = DemoFirm();
  firm.SetLine(1529, "; pas un enregistrement");
  firm.SetLine(20, "   :10abcdef");
  std::string lf;
  for (int n = 1; n <= TFirm::kLineCount; ++n) (lf += firm.Line(n)) += "\n";
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), lf);
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpOther));

  const Outcome run = RunCli(dir.Path().string(), {"import", "fw.hex", "pic.bmp", "fw.hex"});

  ASSERT_EQ(run.status, 0) << run.err;
  TFirm expected = demo::FirmwareFromStrip(OtherStrip());
  expected.SetLine(1529, "; pas un enregistrement");
  expected.SetLine(20, "   :10abcdef");
  EXPECT_TRUE(ReadBytes(dir.File("fw.hex")) == FirmToBytes(expected));
}

// What a save will not write back of the firmware is told on standard error, as the window
// tells it, and the import goes on; lines after the last one held bring the hint of another
// version's options.
TEST(CliJobs, ImportTellsWhatTheSaveLeavesOut) {
  TFirm firm = DemoFirm();
  test::EditLine(firm, 7717, [](std::string& l) { l += "\x1a; fin"; });
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FirmToBytes(firm) + ":00000001FF\r\n:00000001FF\r\n");
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpDemo));
  const Outcome run = RunCli(dir.Path().string(), {"import", "fw.hex", "pic.bmp", "out.hex"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "Ligne 7717 : le texte après l'octet 26 ne sera pas enregistré.\n"
            "2 lignes après la ligne 15432 ne seront pas enregistrées.\n"
            "Une autre version du firmware ? --like RÉFÉRENCE.hex cherche la bande d'après un "
            "firmware connu, --at ADRESSE[,ADRESSE] la prend à ces adresses.\n");
  TFirm expected = DemoFirm();
  expected.SetLine(7717, std::string(DemoFirm().Line(7717)));
  EXPECT_TRUE(ReadBytes(dir.File("out.hex")) == FirmToBytes(expected));
}

// "cells": cells as a picture, 16 columns each; "put": a picture into cells, then the save.
TEST(CliCells, CellsOutAndBackIn) {
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmOther));
  // The strip the firmware holds: OtherStrip's pure black pixels.
  TBitmap strip(kStripWidth, kStripHeight);
  DecodeStrip(LoadFirm(dir.File("fw.hex")), strip);
  const auto cellsOf = [](const TBitmap& from, int first, int last) {
    TBitmap cells(16 * (last - first + 1), 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < cells.Width(); ++x) cells.SetPixel(x, y, from.Pixel(16 * first + x, y));
    }
    return cells;
  };
  const struct {
    const char* range;
    int first, last;
  } ranges[] = {{"77", 77, 77}, {"10-12", 10, 12}, {"0-422", 0, 422}, {"422", 422, 422}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.range);
    const Outcome run = RunCli(dir.Path().string(), {"cells", "fw.hex", r.range, "c.bmp"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(test::ReadTestBmp(ReadBytes(dir.File("c.bmp"))).picture ==
                cellsOf(strip, r.first, r.last));
  }

  // Cells 10 to 12 put at 100: those cells change, nothing else does.
  ASSERT_EQ(RunCli(dir.Path().string(), {"cells", "fw.hex", "10-12", "c.bmp"}).status, 0);
  const Outcome put = RunCli(dir.Path().string(), {"put", "fw.hex", "c.bmp", "100", "out.hex"});
  EXPECT_EQ(put.status, 0);
  EXPECT_EQ(put.err, "");
  TBitmap expected = strip;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 48; ++x) expected.SetPixel(1600 + x, y, strip.Pixel(160 + x, y));
  }
  TBitmap saved(kStripWidth, kStripHeight);
  DecodeStrip(LoadFirm(dir.File("out.hex")), saved);
  EXPECT_TRUE(saved == expected);

  // A grey point is told as an import tells it, and saved white.
  TBitmap grey = cellsOf(strip, 5, 5);
  grey.SetPixel(3, 3, 0x808080);
  SaveBmpFile(grey, dir.File("grey.bmp"));
  const Outcome told = RunCli(dir.Path().string(), {"put", "fw.hex", "grey.bmp", "5", "g.hex"});
  EXPECT_EQ(told.status, 0);
  EXPECT_EQ(told.err, "1 point ni noir ni blanc sera enregistré en blanc\n");

  // A picture that is no whole number of cells, of another height, or past the last cell.
  SaveBmpFile(TBitmap(40, 16), dir.File("w40.bmp"));
  SaveBmpFile(TBitmap(32, 17), dir.File("h17.bmp"));
  const std::string before = dir.Listing();
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"put", "fw.hex", "w40.bmp", "0", "o.hex"},
                                             {"put", "fw.hex", "h17.bmp", "0", "o.hex"},
                                             {"put", "fw.hex", "c.bmp", "421", "o.hex"}}) {
    SCOPED_TRACE(args[2] + " at " + args[3]);
    const Outcome refused = RunCli(dir.Path().string(), args);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "vornakelpid-cli: " + args[2] + " : Taille de l'image incorrecte\n");
    EXPECT_EQ(dir.Listing(), before);
  }
}

// Command lines the program refuses before doing anything.
struct UsageCase {
  std::vector<std::string> args;
  std::string firstLine;
};

TEST(CliUsage, WrongCommandLinesExitWithStatus2AndUsage) {
  const UsageCase cases[] = {
      {{}, "vornakelpid-cli: commande manquante"},
      {{"exporter", "fw.hex", "out.bmp"}, "vornakelpid-cli: commande inconnue \"exporter\""},
      {{"EXPORT", "fw.hex", "out.bmp"}, "vornakelpid-cli: commande inconnue \"EXPORT\""},
      {{"-x"}, "vornakelpid-cli: option inconnue \"-x\""},
      {{"export", "fw.hex", "--forcer", "out.bmp"}, "vornakelpid-cli: option inconnue \"--forcer\""},
      {{"--", "-x"}, "vornakelpid-cli: commande inconnue \"-x\""},
      {{"--"}, "vornakelpid-cli: commande manquante"},
      {{"export", "fw.hex"}, "vornakelpid-cli: \"export\" attend 2 fichiers, reçu 1"},
      {{"export", "fw.hex", "out.bmp", "x"},
       "vornakelpid-cli: \"export\" attend 2 fichiers, reçu 3"},
      {{"import", "fw.hex", "out.bmp"}, "vornakelpid-cli: \"import\" attend 3 fichiers, reçu 2"},
      {{"check"}, "vornakelpid-cli: \"check\" attend 1 fichier, reçu 0"},
      {{"check", "fw.hex", "fw.hex"}, "vornakelpid-cli: \"check\" attend 1 fichier, reçu 2"},
      {{"diff", "fw.hex"}, "vornakelpid-cli: \"diff\" attend 2 ou 3 fichiers, reçu 1"},
      {{"diff", "fw.hex", "fw.hex", "d.bmp", "x"},
       "vornakelpid-cli: \"diff\" attend 2 ou 3 fichiers, reçu 4"},
      {{"diff", "fw.hex", "--", "-", "-h", "x"},
       "vornakelpid-cli: \"diff\" attend 2 ou 3 fichiers, reçu 4"},
      {{"cells", "fw.hex", "5-3", "c.bmp"},
       "vornakelpid-cli: cellules \"5-3\" incorrectes : PREMIÈRE ou PREMIÈRE-DERNIÈRE, de 0 à "
       "422"},
      {{"cells", "fw.hex", "423", "c.bmp"},
       "vornakelpid-cli: cellules \"423\" incorrectes : PREMIÈRE ou PREMIÈRE-DERNIÈRE, de 0 à "
       "422"},
      {{"cells", "fw.hex", "1-2-3", "c.bmp"},
       "vornakelpid-cli: cellules \"1-2-3\" incorrectes : PREMIÈRE ou PREMIÈRE-DERNIÈRE, de 0 à "
       "422"},
      {{"put", "fw.hex", "c.bmp", "3-4", "o.hex"},
       "vornakelpid-cli: cellule \"3-4\" incorrecte : un numéro de 0 à 422"},
      {{"put", "fw.hex", "c.bmp", "x", "o.hex"},
       "vornakelpid-cli: cellule \"x\" incorrecte : un numéro de 0 à 422"},
      {{"put", "fw.hex", "c.bmp", "1"}, "vornakelpid-cli: \"put\" attend 4 fichiers, reçu 3"},
      // A picture written takes its kind from its name: one of no kind is refused, not written
      // as a BMP under another kind's name.
      {{"export", "fw.hex", "x.jpg"},
       "vornakelpid-cli: image \"x.jpg\" : le nom doit finir par .bmp ou .png"},
      {{"cells", "fw.hex", "0", "c"},
       "vornakelpid-cli: image \"c\" : le nom doit finir par .bmp ou .png"},
      {{"diff", "fw.hex", "fw.hex", "d.gif"},
       "vornakelpid-cli: image \"d.gif\" : le nom doit finir par .bmp ou .png"},
      // Bytes of the command line shown as the window would show them, in UTF-8.
      {{"\xe9t\xe9"}, "vornakelpid-cli: commande inconnue \"été\""},
      {{"-\x1b[31m"}, "vornakelpid-cli: option inconnue \"-\\x1B[31m\""},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.firstLine);
    // A Windows command line is UTF-16: bytes that are no UTF-8 cannot reach the program.
    if (WindowsBuild() != nullptr && !std::all_of(c.args.begin(), c.args.end(), IsUtf8)) continue;
    TempDir dir;
    WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
    const Outcome run = RunCli(dir.Path().string(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    EXPECT_NE(run.err.find("Utilisation :\n  vornakelpid-cli export FIRMWARE.hex IMAGE.bmp\n"),
              std::string::npos);
    EXPECT_EQ(dir.Listing(), "fw.hex\n");
  }
}

// An output that is the same file as an input it would replace, by its name, another path, a
// hard link or a symbolic link, is a wrong command line: nothing is read or written. The
// firmware that import and put save into is theirs to replace.
TEST(CliUsage, AnOutputThatIsAnInputIsRefused) {
  const auto refused = [](const char* output, const char* input) {
    return std::string("vornakelpid-cli: la sortie \"") + output +
           "\" est le même fichier que l'entrée \"" + input +
           "\" : elle la remplacerait, rien n'est écrit";
  };
  const struct {
    std::vector<std::string> args;
    std::string firstLine;  // empty: the command runs
  } cases[] = {
      {{"export", "fw.hex", "fw.hex"}, refused("fw.hex", "fw.hex")},
      {{"export", "fw.hex", "./fw.hex"}, refused("./fw.hex", "fw.hex")},
      {{"export", "fw.hex", "lien.hex"}, refused("lien.hex", "fw.hex")},
      {{"export", "fw.hex", "symbole.hex"}, refused("symbole.hex", "fw.hex")},
      {{"cells", "fw.hex", "0-1", "fw.hex"}, refused("fw.hex", "fw.hex")},
      {{"diff", "fw.hex", "b.hex", "b.hex"}, refused("b.hex", "b.hex")},
      {{"diff", "fw.hex", "b.hex", "lien.hex"}, refused("lien.hex", "fw.hex")},
      {{"import", "fw.hex", "p.png", "p.png"}, refused("p.png", "p.png")},
      {{"put", "fw.hex", "p.png", "0", "./p.png"}, refused("./p.png", "p.png")},
      {{"import", "fw.hex", "p.png", "fw.hex"}, ""},
      {{"put", "fw.hex", "c.png", "0", "lien.hex"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    TempDir dir;
    WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
    WriteBytes(dir.File("b.hex"), FixtureBytes(Fixture::FirmOther));
    ASSERT_EQ(RunCli(dir.Path().string(), {"export", "fw.hex", "p.png"}).status, 0);
    ASSERT_EQ(RunCli(dir.Path().string(), {"cells", "fw.hex", "0", "c.png"}).status, 0);
    std::filesystem::create_hard_link(dir.File("fw.hex"), dir.File("lien.hex"));
    std::filesystem::create_symlink("fw.hex", dir.File("symbole.hex"));
    const std::string listing = dir.Listing();
    const std::string firmware = ReadBytes(dir.File("fw.hex"));
    const std::string picture = ReadBytes(dir.File("p.png"));

    const Outcome run = RunCli(dir.Path().string(), c.args);
    if (c.firstLine.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    EXPECT_EQ(dir.Listing(), listing);
    EXPECT_EQ(ReadBytes(dir.File("fw.hex")), firmware);
    EXPECT_EQ(ReadBytes(dir.File("p.png")), picture);
  }
}

// -h and --help, wherever they stand before "--", print the help and do nothing else.
TEST(CliUsage, HelpAndVersionGoToStandardOutput) {
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  const Outcome help = RunCli(dir.Path().string(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* part :
       {"vornakelpid-cli export FIRMWARE.hex IMAGE.bmp\n",
        "vornakelpid-cli import FIRMWARE.hex IMAGE.bmp SORTIE.hex\n",
        "vornakelpid-cli check FIRMWARE.hex\n", "vornakelpid-cli diff A.hex B.hex [DIFF.bmp]\n",
        "vornakelpid-cli font import FIRMWARE.hex [--table TABLE.tbl] [--ascent N]\n", "\nexport  ",
        "\nimport  ", "\ncheck   ", "\ndiff    ", "\nfont import\n", "  -h, --help  ", "  --  "}) {
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  }
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-h"}, {"export", "fw.hex", "-h", "out.bmp"}}) {
    const Outcome same = RunCli(dir.Path().string(), args);
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, help.out);
  }
  EXPECT_EQ(dir.Listing(), "fw.hex\n");

  const Outcome version = RunCli(dir.Path().string(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vornakelpid-cli " VK_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

// After "--", a file whose name begins with '-' is a file.
TEST(CliUsage, DoubleDashEndsTheOptions) {
  TempDir dir;
  WriteBytes(dir.File("-fw.hex"), FixtureBytes(Fixture::FirmDemo));
  const Outcome run = RunCli(dir.Path().string(), {"export", "--", "-fw.hex", "-h.bmp"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadBytes(dir.File("-h.bmp")) == FixtureBytes(Fixture::BmpDemo));
}

// --- font export ---

// A firmware whose strip has these cells drawn, and a table that names some of them, in an
// order unlike their characters' order.
const std::vector<int> kFontDrawn = {3, 7, 0x21, 0x1A6};
constexpr char kFontTable[] = "\xEF\xBB\xBF# drawn cells\r\n21=A\r\n3=!\r\n1A6=\xC3\xA9\r\n";

test::TGlyphsRead TableGlyphs() {
  return {{U'!', test::CellDrawing(3)}, {U'A', test::CellDrawing(0x21)},
          {U'\u00E9', test::CellDrawing(0x1A6)}};
}

void PutFontFiles(const TempDir& dir) {
  WriteBytes(dir.File("fw.hex"), FirmToBytes(demo::FirmwareFromStrip(test::StripWithCells(kFontDrawn))));
  WriteBytes(dir.File("t.tbl"), kFontTable);
}

TEST(CliFont, EachKindHoldsTheTableCells) {
  const struct {
    const char* out;
    std::function<test::TGlyphsRead(const std::string&)> read;
  } kinds[] = {
      {"police.bdf", [](const std::string& b) { return test::ReadBdf(b, 12); }},
      {"police.PSF", [](const std::string& b) { return test::ReadPsf2(b); }},
      {"police.hex", [](const std::string& b) { return test::ReadUnifont(b); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.out);
    TempDir dir;
    PutFontFiles(dir);
    const Outcome run = RunCli(dir.Path().string(), {"font", "export", "fw.hex", "--table",
                                                     "t.tbl", "--ascent=12", kind.out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(kind.read(ReadBytes(dir.File(kind.out))), TableGlyphs());
  }
}

TEST(CliFont, WithoutATableEveryCellIsInThePrivateArea) {
  TempDir dir;
  PutFontFiles(dir);
  const Outcome run = RunCli(dir.Path().string(), {"font", "export", "fw.hex", "p.bdf"});
  EXPECT_EQ(run.status, 0) << run.err;
  const test::TGlyphsRead read = test::ReadBdf(ReadBytes(dir.File("p.bdf")), 14);
  EXPECT_EQ(read.size(), 423u);
  for (const int cell : kFontDrawn) EXPECT_EQ(read.at(0xE000 + cell), test::CellDrawing(cell));
  EXPECT_EQ(read.at(0xE000 + 4), test::TGlyphPicture(16, std::string(16, '.')));
}

// What cannot be done is told with the file it is about; an existing output is left as it was.
TEST(CliFont, FailedJobsTellTheFileAndKeepTheOldFont) {
  const std::string notAnEntry =
      " » n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la cellule en hexadécimal.\n";
  const struct {
    std::optional<std::string> table;  // the table's text; none for a missing file
    std::string err;
  } cases[] = {
      // A hostile line is quoted short, its control bytes escaped: the terminal's title and
      // screen stay as they are.
      {"\x1B]0;pris\x07\x1B[2J\n",
       "vornakelpid-cli: t.tbl : Ligne 1 : « \\x1B]0;pris\\x07\\x1B[2J" + notAnEntry},
      {"21=\xC2\x85\n", "vornakelpid-cli: t.tbl : Ligne 1 : caractère de contrôle U+0085.\n"},
      // A line as long as the read limit allows, written in pieces: the test's own memory,
      // which the program's count would include up to its start, stays small.
      {std::nullopt,
       "vornakelpid-cli: t.tbl : Ligne 1 : « " + std::string(60, 'x') + "…" + notAnEntry},
      {"21=A\n22=B\n# x\n23=A\n",
       "vornakelpid-cli: t.tbl : Ligne 4 : le caractère « A » est déjà celui de la cellule 33 (21 "
       "dans la table)\n"},
      {"21=\xE9\n", "vornakelpid-cli: t.tbl : Ligne 1 : texte qui n'est pas en UTF-8.\n"},
      {"", "vornakelpid-cli: t.tbl : La table ne donne de caractère à aucune cellule.\n"},
      {std::nullopt,
       "vornakelpid-cli: t.tbl : Impossible d'ouvrir le fichier \"{dir}/t.tbl\". Le fichier "
       "spécifié est introuvable.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    PutFontFiles(dir);
    if (!c.table && c.err.find("Ligne 1") != std::string::npos) {
      std::FILE* f = std::fopen(dir.File("t.tbl").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      const std::string piece(1 << 16, 'x');
      for (std::size_t n = 0; n + piece.size() < kMaxReadBytes; n += piece.size()) {
        std::fwrite(piece.data(), 1, piece.size(), f);
      }
      std::fclose(f);
    } else if (!c.table) {
      std::filesystem::remove(dir.File("t.tbl"));
    } else {
      WriteBytes(dir.File("t.tbl"), *c.table);
    }
    WriteBytes(dir.File("p.psf"), "old");
    const std::string listing = dir.Listing();
    const Outcome run =
        RunCli(dir.Path().string(), {"font", "export", "fw.hex", "--table", "t.tbl", "p.psf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, ShownWithDir(c.err, dir.Path()));
    EXPECT_EQ(ReadBytes(dir.File("p.psf")), "old");
    EXPECT_EQ(dir.Listing(), listing);
#if !defined(__SANITIZE_ADDRESS__)
    if (WindowsBuild() == nullptr) {
      EXPECT_LT(run.peakKb, 64 * 1024);
    }
#endif
  }
}

TEST(CliFont, WrongCommandLinesExitWithStatus2) {
  const UsageCase cases[] = {
      {{"font"}, "vornakelpid-cli: commande \"font\" incomplète : font export ou font import"},
      {{"font", "imports", "fw.hex", "p.bdf", "o.hex"},
       "vornakelpid-cli: commande inconnue \"font imports\""},
      {{"font", "import", "fw.hex", "p.bdf"},
       "vornakelpid-cli: \"font import\" attend 3 fichiers, reçu 2"},
      {{"font", "import", "fw.hex", "p.ttf", "o.hex"},
       "vornakelpid-cli: police \"p.ttf\" : le nom doit finir par .bdf, .pcf, .psf ou .hex, "
       "suivi ou non de .gz"},
      {{"font", "import", "fw.hex", "--ascent", "x", "p.hex", "o.hex"},
       "vornakelpid-cli: hauteur \"x\" incorrecte : un nombre de 0 à 16 (points au-dessus de la "
       "ligne de base)"},
      {{"font", "import", "fw.hex", "p.hex", "./p.hex"},
       "vornakelpid-cli: la sortie \"./p.hex\" est le même fichier que l'entrée \"p.hex\" : elle "
       "la remplacerait, rien n'est écrit"},
      {{"font", "import", "fw.hex", "--table=t.h", "p.hex", "t.h"},
       "vornakelpid-cli: la sortie \"t.h\" est le même fichier que l'entrée \"t.h\" : elle la "
       "remplacerait, rien n'est écrit"},
      {{"font", "export", "fw.hex"}, "vornakelpid-cli: \"font export\" attend 2 fichiers, reçu 1"},
      {{"font", "export", "fw.hex", "p.ttf"},
       "vornakelpid-cli: police \"p.ttf\" : le nom doit finir par .bdf, .psf, .hex ou .h"},
      {{"font", "export", "fw.hex", "p"},
       "vornakelpid-cli: police \"p\" : le nom doit finir par .bdf, .psf, .hex ou .h"},
      {{"font", "export", "fw.hex", "--ascent", "17", "p.bdf"},
       "vornakelpid-cli: hauteur \"17\" incorrecte : un nombre de 0 à 16 (points au-dessus de la "
       "ligne de base)"},
      {{"font", "export", "fw.hex", "--ascent=-1", "p.bdf"},
       "vornakelpid-cli: hauteur \"-1\" incorrecte : un nombre de 0 à 16 (points au-dessus de la "
       "ligne de base)"},
      {{"font", "export", "fw.hex", "p.bdf", "--table"},
       "vornakelpid-cli: l'option --table attend une valeur"},
      {{"export", "fw.hex", "--table", "t.tbl", "out.bmp"},
       "vornakelpid-cli: l'option --table ne vaut que pour \"font export\" et \"font import\""},
      {{"--ascent", "3", "check", "fw.hex"},
       "vornakelpid-cli: l'option --ascent ne vaut que pour \"font export\" et \"font import\""},
      {{"font", "export", "fw.hex", "fw.hex"},
       "vornakelpid-cli: la sortie \"fw.hex\" est le même fichier que l'entrée \"fw.hex\" : elle "
       "la remplacerait, rien n'est écrit"},
      {{"font", "export", "fw.hex", "--table", "t.h", "./t.h"},
       "vornakelpid-cli: la sortie \"./t.h\" est le même fichier que l'entrée \"t.h\" : elle la "
       "remplacerait, rien n'est écrit"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.firstLine);
    TempDir dir;
    PutFontFiles(dir);
    WriteBytes(dir.File("t.h"), kFontTable);
    WriteBytes(dir.File("p.hex"), "0041:" + std::string(32, '0'));
    const std::string listing = dir.Listing();
    const std::string firmware = ReadBytes(dir.File("fw.hex"));
    const Outcome run = RunCli(dir.Path().string(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    EXPECT_NE(run.err.find("  vornakelpid-cli font export FIRMWARE.hex [--table TABLE.tbl]"),
              std::string::npos);
    EXPECT_NE(run.err.find("  vornakelpid-cli font import FIRMWARE.hex [--table TABLE.tbl]"),
              std::string::npos);
    EXPECT_EQ(dir.Listing(), listing);
    EXPECT_EQ(ReadBytes(dir.File("fw.hex")), firmware);
  }
}

// --- font import ---

// Whether the companion under test reads BDF and PCF fonts: the Linux one does; the Windows one
// where its build was given a FreeType (VK_WINDOWS_FREETYPE in its cache).
bool ReadsBdf() {
  if (WindowsBuild() == nullptr) return true;
  const std::string cache = ReadBytes(std::string(WindowsBuild()) + "/CMakeCache.txt");
  const std::string entry = "\nVK_WINDOWS_FREETYPE:PATH=";
  const std::size_t at = cache.find(entry);
  return at != std::string::npos && cache.size() > at + entry.size() &&
         cache[at + entry.size()] != '\n';
}

// A table giving every cell a character, U+0100 + its number.
std::string FullTable() {
  std::string text;
  for (int cell = 0; cell < kStripCells; ++cell) {
    char line[16];
    std::snprintf(line, sizeof line, "%X=", static_cast<unsigned>(cell));
    text += line + Utf8Of(static_cast<char32_t>(0x100 + cell)) + "\n";
  }
  return text;
}

// The demo firmware's cells exported as a font, then imported into a firmware whose strip is
// another: the demo firmware back, byte for byte, into another file or in place.
TEST(CliFont, ImportGivesTheExportedFirmwareBackByteForByte) {
  const struct {
    const char* font;
    bool table;
    const char* out;
  } cases[] = {
      {"d.bdf", false, "out.hex"},    {"d.bdf", true, "other.hex"}, {"d.psf", true, "out.hex"},
      {"D.PSF", false, "other.hex"},  {"d.hex", false, "out.hex"},  {"d.hex", true, "other.hex"},
      {"d.pcf.gz", false, "out.hex"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.font) + (c.table ? " with a table" : "") + " into " + c.out);
    const std::string font = c.font;
    const bool freeType =
        font.find(".bdf") != std::string::npos || font.find(".pcf") != std::string::npos;
    if (freeType && !ReadsBdf()) continue;  // told in FailedImportsTellTheFileAndWriteNothing
    TempDir dir;
    WriteBytes(dir.File("demo.hex"), FixtureBytes(Fixture::FirmDemo));
    WriteBytes(dir.File("other.hex"), FixtureBytes(Fixture::FirmOther));
    WriteBytes(dir.File("t.tbl"), FullTable());
    std::vector<std::string> options;
    if (c.table) options = {"--table", "t.tbl"};
    const auto run = [&](std::vector<std::string> args) {
      args.insert(args.begin() + 3, options.begin(), options.end());
      return RunCli(dir.Path().string(), args);
    };
    if (font == "d.pcf.gz") {
      if (!test::Have("bdftopcf")) {
        if (test::RequireAll()) ADD_FAILURE() << "missing: bdftopcf (VK_TEST_REQUIRE_ALL=1)";
        continue;
      }
      ASSERT_EQ(run({"font", "export", "demo.hex", "d.bdf"}).status, 0);
      ASSERT_TRUE(test::Runs("cd '" + dir.Path().string() +
                             "' && bdftopcf -o d.pcf d.bdf && gzip -n d.pcf"));
    } else {
      const Outcome exported = run({"font", "export", "demo.hex", font});
      ASSERT_EQ(exported.status, 0) << exported.err;
    }
    const Outcome imported = run({"font", "import", "other.hex", font, c.out});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.err, "Police importée : 423 cellules prennent un glyphe\n");
    EXPECT_TRUE(ReadBytes(dir.File(c.out)) == FixtureBytes(Fixture::FirmDemo));
  }
}

// The cells of the table's characters that the font has take its glyphs at the ascent given;
// what it lacks is told, and those cells stay.
TEST(CliFont, ImportTellsWhatTheFontLacks) {
  TempDir dir;
  PutFontFiles(dir);
  // "A" a bar 8 points wide on its rows 0 and 15; "!" nothing.
  WriteBytes(dir.File("p.hex"),
             "0021:" + std::string(32, '0') + "\r\n0041:FF" + std::string(28, '0') + "FF\r\n");
  const std::string firmware = ReadBytes(dir.File("fw.hex"));
  const Outcome run = RunCli(dir.Path().string(), {"font", "import", "--ascent=15", "fw.hex",
                                                   "--table", "t.tbl", "p.hex", "out.hex"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Police importée : 2 cellules prennent un glyphe ; 1 caractère manque à la police : "
            "« é »\n");
  // One row lower than top to top: the bar's row 0 on row 1, its row 15 past the cell.
  TBitmap expected = test::StripWithCells(kFontDrawn);
  for (const int cell : {3, 0x21}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        expected.SetPixel(16 * cell + x, y, cell == 0x21 && y == 1 && x < 8 ? kBlack : kWhite);
      }
    }
  }
  EXPECT_TRUE(ReadBytes(dir.File("out.hex")) == FirmToBytes(demo::FirmwareFromStrip(expected)));
  EXPECT_EQ(ReadBytes(dir.File("fw.hex")), firmware);
}

// A font that cannot be read is told with its file, and nothing is written.
TEST(CliFont, FailedImportsTellTheFileAndWriteNothing) {
  const std::string psf2 = "\x72\xB5\x4A\x86";
  const std::string zero(4, '\0');
  const std::string bdfError = ReadsBdf()
                                   ? "Police incorrecte : le fichier n'est pas une police BDF "
                                     "lisible."
                                   : "Les polices BDF et PCF ne sont pas lues par cette version.";
  const struct {
    const char* font;
    const char* bytes;  // none: no such file
    std::size_t size;
    std::string err;
  } cases[] = {
      {"p.hex", "0041:0000000000000000000000000000000000000000000000000000000000000000\n0042:00\n",
       0,
       "p.hex : Police incorrecte, ligne 2 : glyphe de 2 chiffres au lieu de 32, 64, 96 ou "
       "128."},
      {"p.psf", "\x72\xB5\x4A\x86\0\0\0\0", 8, "p.psf : Police incorrecte : en-tête PSF2 tronqué."},
      {"p.psf",
       "\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0\0\0\x10\0\0\0"
       "\x10\0\0\0",
       32,
       "p.psf : Police incorrecte : le fichier s'arrête avant la fin de ses glyphes "
       "(4294967295 annoncés)"},
      {"p.bdf", "STARTFONT 2.1\n", 0, "p.bdf : " + bdfError},
      {"p.psf.gz", "\x1F\x8B\x08\0\0\0\0\0", 8,
       "p.psf.gz : Police incorrecte : données compressées tronquées."},
      {"p.hex", nullptr, 0,
       "p.hex : Impossible d'ouvrir le fichier \"{dir}/p.hex\". Le fichier spécifié est "
       "introuvable."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir dir;
    PutFontFiles(dir);
    if (c.bytes != nullptr) {
      WriteBytes(dir.File(c.font),
                 std::string(c.bytes, c.size == 0 ? std::strlen(c.bytes) : c.size));
    }
    WriteBytes(dir.File("out.hex"), "old");
    const std::string listing = dir.Listing();
    const Outcome run = RunCli(dir.Path().string(),
                               {"font", "import", "fw.hex", "--table", "t.tbl", c.font, "out.hex"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, ShownWithDir("vornakelpid-cli: " + c.err + "\n", dir.Path()));
    EXPECT_EQ(ReadBytes(dir.File("out.hex")), "old");
    EXPECT_EQ(dir.Listing(), listing);
  }
}

// Output that cannot be written is a failed job for export and import, trouble for check and
// diff; a full disk has its French text.
TEST(CliUsage, OutputThatCannotBeWrittenIsAFailure) {
  SKIP_UNDER_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpDemo));
  const std::string stream = "vornakelpid-cli: sortie standard : Erreur d'écriture dans le flux.\n";
  const struct {
    std::vector<std::string> args;
    std::string stdoutPath;
    int status;
    std::string err;
  } cases[] = {
      {{"--help"}, "/dev/full", 1, stream},
      {{"check", "fw.hex"}, "/dev/full", 2, stream},
      {{"diff", "fw.hex", "fw.hex"}, "/dev/full", 2, stream},
      {{"import", "fw.hex", "pic.bmp", "/dev/full"},
       "",
       1,
       "vornakelpid-cli: /dev/full : Espace insuffisant sur le disque.\n"},
      {{"export", "fw.hex", "/dev/full"},
       "",
       1,
       "vornakelpid-cli: /dev/full : Erreur d'écriture dans le flux.\n"},
      // One wording a failure: every file is written as a picture is, but a firmware, which the
      // line store writes; a font goes as the picture does, a firmware from a font as the
      // firmware does.
      {{"font", "export", "fw.hex", "full.bdf"},
       "",
       1,
       "vornakelpid-cli: full.bdf : Erreur d'écriture dans le flux.\n"},
      {{"font", "import", "fw.hex", "p.hex", "/dev/full"},
       "",
       1,
       "vornakelpid-cli: /dev/full : Espace insuffisant sur le disque.\n"},
      {{"export", "fw.hex", "dossier.bmp"},
       "",
       1,
       "vornakelpid-cli: dossier.bmp : Impossible de créer le fichier \"{dir}/dossier.bmp\". "
       "Accès refusé.\n"},
      {{"cells", "fw.hex", "0", "dossier.bmp"},
       "",
       1,
       "vornakelpid-cli: dossier.bmp : Impossible de créer le fichier \"{dir}/dossier.bmp\". "
       "Accès refusé.\n"},
      {{"font", "export", "fw.hex", "dossier.bdf"},
       "",
       1,
       "vornakelpid-cli: dossier.bdf : Impossible de créer le fichier \"{dir}/dossier.bdf\". "
       "Accès refusé.\n"},
      {{"import", "fw.hex", "pic.bmp", "dossier.hex"},
       "",
       1,
       "vornakelpid-cli: dossier.hex : Accès au fichier refusé.\n"},
      {{"font", "import", "fw.hex", "p.hex", "dossier.hex"},
       "",
       1,
       "vornakelpid-cli: dossier.hex : Accès au fichier refusé.\n"},
  };
  ASSERT_EQ(::symlink("/dev/full", dir.File("full.bdf").c_str()), 0);
  for (const char* folder : {"dossier.bmp", "dossier.bdf", "dossier.hex"}) {
    ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0755), 0);
  }
  WriteBytes(dir.File("p.hex"), "0021:00000000000000000000000000000000\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const Outcome run = RunCli(dir.Path().string(), c.args, c.stdoutPath);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, ShownWithDir(c.err, dir.Path()));
  }
}

// check: a firmware file's bytes and the exact report.
struct CheckCase {
  std::string title;
  std::function<std::string()> bytes;
  std::string report;  // standard output
  int status;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.title; }

std::string CrLf(const TFirm& firm) { return FirmToBytes(firm); }

// The first `count` lines of the demo firmware, each with `ending`.
std::string DemoLines(int count, const std::string& ending) {
  const TFirm firm = DemoFirm();
  std::string bytes;
  for (int n = 1; n <= count; ++n) (bytes += firm.Line(n)) += ending;
  return bytes;
}

// The demo firmware's record at `line` with its checksum changed.
std::string WrongChecksum(int line) {
  std::string text(DemoFirm().Line(line));
  text.replace(text.size() - 2, 2, text.substr(text.size() - 2) == "00" ? "01" : "00");
  return text;
}

std::string ChecksumReport(int line) {
  const std::string good(DemoFirm().Line(line));
  const std::string wrong = WrongChecksum(line);
  return "Ligne " + std::to_string(line) + " : somme de contrôle incorrecte (lue " +
         wrong.substr(wrong.size() - 2) + ", attendue " + good.substr(good.size() - 2) + ")\n";
}

// A 16-byte data record whose byte count says 32.
std::string MislabelledRecord() {
  std::string text = demo::HexRecord(0x1234, 0x00, std::vector<std::uint8_t>(16, 0x5A));
  return text.replace(1, 2, "20");
}

const std::string kClean = "Bilan : aucune anomalie sur 15432 lignes lues\n";

const std::vector<CheckCase> kCheckCases = {
    {"SoundFirmware", [] { return CrLf(DemoFirm()); }, kClean, 0},
    {"LfLineEndsAndNoEndAfterTheLastLine",
     [] {
       std::string bytes = DemoLines(TFirm::kLineCount, "\n");
       bytes.pop_back();
       return bytes;
     },
     kClean, 0},
    {"Byte26AfterTheLastLine", [] { return CrLf(DemoFirm()) + "\x1a"; }, kClean, 0},
    {"WrongChecksum", [] { return CrLf(WithLine(DemoFirm(), 1402, WrongChecksum(1402))); },
     ChecksumReport(1402) + "Bilan : 1 anomalie sur 15432 lignes lues\n", 1},
    {"WrongChecksumsOnTwoLinesInLineOrder",
     [] {
       return CrLf(WithLine(WithLine(DemoFirm(), 9000, WrongChecksum(9000)), 3, WrongChecksum(3)));
     },
     ChecksumReport(3) + ChecksumReport(9000) + "Bilan : 2 anomalies sur 15432 lignes lues\n", 1},
    {"LowerCaseDigitOutsideTheBands", [] { return CrLf(WithChar(DemoFirm(), 20, 12, 'c')); },
     "Ligne 20 : chiffre hexadécimal en minuscule 'c' en position 12 (seuls 0-9 et A-F sont lus)\n"
     "Bilan : 1 anomalie sur 15432 lignes lues\n",
     1},
    {"LowerCaseDigitInABandLine", [] { return CrLf(WithChar(DemoFirm(), 1400, 10, 'a')); },
     "Ligne 1400 : chiffre hexadécimal en minuscule 'a' en position 10 (seuls 0-9 et A-F sont "
     "lus)\n"
     "Bilan : 1 anomalie sur 15432 lignes lues\n",
     1},
    {"CharactersThatAreNoDigits",
     [] { return CrLf(WithChar(WithChar(DemoFirm(), 30, 5, 'G'), 31, 4, '\t')); },
     "Ligne 30 : caractère 'G' en position 5, qui n'est pas un chiffre hexadécimal\n"
     "Ligne 31 : octet 0x09 en position 4, qui n'est pas un chiffre hexadécimal\n"
     "Bilan : 2 anomalies sur 15432 lignes lues\n",
     1},
    {"RecordsOfBadForm",
     [] {
       TFirm firm = DemoFirm();
       test::EditLine(firm, 40, [](std::string& l) { l.front() = ';'; });
       firm.SetLine(50, "");
       test::EditLine(firm, 60, [](std::string& l) { l.pop_back(); });
       firm.SetLine(70, ":0000");
       firm.SetLine(80, MislabelledRecord());
       return CrLf(firm);
     },
     "Ligne 40 : ne commence pas par ':'\n"
     "Ligne 50 : ligne vide\n"
     "Ligne 60 : nombre impair de chiffres hexadécimaux (73)\n"
     "Ligne 70 : enregistrement trop court (2 octets, il en faut au moins 5)\n"
     "Ligne 80 : longueur annoncée de 32 octets, mais 16 octets de données\n"
     "Bilan : 5 anomalies sur 15432 lignes lues\n",
     1},
    {"BandLinesThatHoldNoCell",
     [] {
       TFirm firm = DemoFirm();
       firm.SetLine(1450, demo::HexRecord(0x2000, 0x00, std::vector<std::uint8_t>(16, 0)));
       firm.SetLine(1804, demo::HexRecord(0x0000, 0x04, {0x08, 0x01}));
       return CrLf(firm);
     },
     "Ligne 1450 : ligne de l'image qui n'est pas un enregistrement de données de 32 octets "
     "(type 00, 16 octets)\n"
     "Ligne 1804 : ligne de l'image qui n'est pas un enregistrement de données de 32 octets "
     "(type 04, 2 octets)\n"
     "Bilan : 2 anomalies sur 15432 lignes lues\n",
     1},
    {"LinesBetweenTheBandsMayHoldAnything",
     [] {
       TFirm firm = DemoFirm();
       firm.SetLine(1529, demo::HexRecord(0x0000, 0x04, {0x08, 0x01}));
       firm.SetLine(1530, demo::HexRecord(0x0000, 0x00, {}));
       return CrLf(firm);
     },
     kClean, 0},
    {"LastLineNotTheEndRecord",
     [] {
       return CrLf(WithLine(DemoFirm(), 15432, demo::HexRecord(0x10, 0x00, {1, 2, 3})));
     },
     "Ligne 15432 : la dernière ligne n'est pas l'enregistrement de fin de fichier (:00000001FF)\n"
     "Bilan : 1 anomalie sur 15432 lignes lues\n",
     1},
    {"OneLineShort", [] { return DemoLines(TFirm::kLineCount - 1, "\r\n"); },
     "Le fichier a 15431 lignes au lieu de 15432\n"
     "Ligne 15431 : la dernière ligne n'est pas l'enregistrement de fin de fichier (:00000001FF)\n"
     "Bilan : 2 anomalies sur 15431 lignes lues\n",
     1},
    {"ABlankLineAfterTheEndRecord", [] { return CrLf(DemoFirm()) + "\r\n"; },
     "Le fichier a 15433 lignes au lieu de 15432 ; le programme ignore les lignes après la 15432e\n"
     "Bilan : 1 anomalie sur 15432 lignes lues\n",
     1},
    {"TextAfterTheLastLineEndIsALine", [] { return CrLf(DemoFirm()) + "fin"; },
     "Le fichier a 15433 lignes au lieu de 15432 ; le programme ignore les lignes après la 15432e\n"
     "Bilan : 1 anomalie sur 15432 lignes lues\n",
     1},
    {"EndsInsideTheFirstBand", [] { return DemoLines(1400, "\r\n"); },
     "Le fichier a 1400 lignes au lieu de 15432\n"
     "Ligne 1400 : la dernière ligne n'est pas l'enregistrement de fin de fichier (:00000001FF)\n"
     "Lignes 1401 à 1528 : lignes de l'image absentes du fichier\n"
     "Lignes 1531 à 1804 : lignes de l'image absentes du fichier\n"
     "Bilan : 4 anomalies sur 1400 lignes lues\n",
     1},
    {"EmptyFile", [] { return std::string(); },
     "Le fichier a 0 ligne au lieu de 15432\n"
     "Lignes 1380 à 1528 : lignes de l'image absentes du fichier\n"
     "Lignes 1531 à 1804 : lignes de l'image absentes du fichier\n"
     "Bilan : 3 anomalies sur 0 ligne lue\n",
     1},
    {"OneLine", [] { return std::string(":00000001FF"); },
     "Le fichier a 1 ligne au lieu de 15432\n"
     "Lignes 1380 à 1528 : lignes de l'image absentes du fichier\n"
     "Lignes 1531 à 1804 : lignes de l'image absentes du fichier\n"
     "Bilan : 3 anomalies sur 1 ligne lue\n",
     1},
};

class CliCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CliCheck, ReportsEachAnomalyOnItsOwnLine) {
  const CheckCase& c = GetParam();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), c.bytes());
  const Outcome run = RunCli(dir.Path().string(), {"check", "fw.hex"});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.report);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCheck, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return info.param.title; });

TEST(CliCheckFailures, MissingFileIsTrouble) {
  TempDir dir;
  const Outcome run = RunCli(dir.Path().string(), {"check", "absent.hex"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vornakelpid-cli: absent.hex : Fichier introuvable.\n");
}

TEST(CliCheckFailures, TheDemoFirmwareIsSound) {
  const Outcome run = RunCli(test::kSourceDir, {"check", "examples/demo.hex"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kClean);
}

// diff: the demo firmware as A, another file as B, and the report.
struct DiffCase {
  std::string title;
  std::function<std::string()> b;  // B's bytes; nothing for a B that cannot be read
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.title; }

// The demo strip with `change` made, in a firmware.
std::string DemoWith(const std::function<void(TBitmap&)>& change) {
  TBitmap strip = demo::DemoStrip();
  change(strip);
  return FirmToBytes(demo::FirmwareFromStrip(strip));
}

const std::vector<DiffCase> kDiffCases = {
    {"SameFiles", [] { return FixtureBytes(Fixture::FirmDemo); }, 0, "Bilan : aucune différence\n",
     ""},
    {"SameTextOtherLineEnds",
     [] {
       std::string lf = FixtureBytes(Fixture::FirmDemo);
       for (auto at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) {
         lf.erase(at, 1);
       }
       return lf;
     },
     0, "Bilan : aucune différence\n", ""},
    // Column 1234, row 5 is white in the demo strip; column 0, row 15 black.
    {"OnePixelSet", [] { return DemoWith([](TBitmap& s) { s.SetPixel(1234, 5, kBlack); }); }, 1,
     "Cellule 77 (ligne 1457) : 1 point noirci, 0 point blanchi\n"
     "Bilan : 1 cellule différente de l'image, 0 ligne différente hors de l'image\n",
     ""},
    {"AWholeCellAndAPixelCleared",
     [] {
       return DemoWith([](TBitmap& s) {
         for (int y = 0; y < kStripHeight; ++y) {
           for (int x = 16 * 300; x < 16 * 301; ++x) s.SetPixel(x, y, kBlack);
         }
         s.SetPixel(0, 15, kWhite);
       });
     },
     1,
     [] {
       // Every white pixel of the cell turns black.
       const TBitmap strip = demo::DemoStrip();
       int white = 0;
       for (int y = 0; y < kStripHeight; ++y) {
         for (int x = 16 * 300; x < 16 * 301; ++x) white += strip.Pixel(x, y) != kBlack;
       }
       return "Cellule 0 (ligne 1380) : 0 point noirci, 1 point blanchi\n"
              "Cellule 300 (ligne 1682) : " +
              std::to_string(white) +
              " points noircis, 0 point "
              "blanchi\n"
              "Bilan : 2 cellules différentes de l'image, 0 ligne différente hors de l'image\n";
     }(),
     ""},
    {"ALineOutsideTheBands",
     [] {
       TFirm firm = demo::FirmwareFromStrip(demo::DemoStrip());
       firm.SetLine(1529, ":00000001FF");
       return FirmToBytes(WithChar(firm, 20, 10, 'F'));
     },
     1,
     "Ligne 20 : différente hors de l'image\n"
     "Ligne 1529 : différente hors de l'image\n"
     "Bilan : 0 cellule différente de l'image, 2 lignes différentes hors de l'image\n",
     ""},
    {"ManyLinesOutsideTheBands",
     [] {
       TFirm firm = demo::FirmwareFromStrip(demo::DemoStrip());
       for (int n = 100; n < 125; ++n) firm.SetLine(n, "");
       return FirmToBytes(firm);
     },
     1,
     [] {
       std::string out;
       for (int n = 100; n < 120; ++n)
         out += "Ligne " + std::to_string(n) + " : différente hors de l'image\n";
       return out +
              "Et 5 autres lignes différentes hors de l'image\n"
              "Bilan : 0 cellule différente de l'image, 25 lignes différentes hors de "
              "l'image\n";
     }(),
     ""},
    {"UnreadableB", nullptr, 2, "", "vornakelpid-cli: b.hex : Fichier introuvable.\n"},
    {"BThatDoesNotOpen", [] { return FixtureBytes(Fixture::FirmLowerCase); }, 2, "",
     "vornakelpid-cli: b.hex : 'a' n'est pas une valeur entière correcte.\n"
     "Une autre version du firmware ? --like RÉFÉRENCE.hex cherche la bande d'après un "
     "firmware connu, --at ADRESSE[,ADRESSE] la prend à ces adresses.\n"},
};

class CliDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(CliDiff, ReportsCellsAndLines) {
  const DiffCase& c = GetParam();
  TempDir dir;
  WriteBytes(dir.File("a.hex"), FixtureBytes(Fixture::FirmDemo));
  if (c.b) WriteBytes(dir.File("b.hex"), c.b());
  const Outcome run = RunCli(dir.Path().string(), {"diff", "a.hex", "b.hex"});
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliDiff, ::testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return info.param.title; });

// The picture of the differences: black in both, white in neither, red in B only, blue in A
// only, an 8-bit file with a table of those four colours, BMP or PNG by its name.
TEST(CliDiffPicture, ShowsWhereTheStripsDiffer) {
  const TBitmap a = demo::DemoStrip();
  TBitmap b = a;
  b.SetPixel(1234, 5, kBlack);  // set in B only
  b.SetPixel(0, 15, kWhite);    // set in A only
  TBitmap expected = a;
  expected.SetPixel(1234, 5, 0xFF0000);
  expected.SetPixel(0, 15, 0x0000FF);
  const std::vector<TColor> table = {kBlack, kWhite, 0xFF0000, 0x0000FF};
  for (const std::string name : {"diff.bmp", "diff.png"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteBytes(dir.File("a.hex"), FirmToBytes(demo::FirmwareFromStrip(a)));
    WriteBytes(dir.File("b.hex"), FirmToBytes(demo::FirmwareFromStrip(b)));
    const Outcome run = RunCli(dir.Path().string(), {"diff", "a.hex", "b.hex", name});
    EXPECT_EQ(run.status, 1);
    const std::string bytes = ReadBytes(dir.File(name));
    if (name == "diff.bmp") {
      const test::ReadBack back = test::ReadTestBmp(bytes);
      EXPECT_EQ(back.bits, 8);
      EXPECT_EQ(back.palette, table);
      EXPECT_TRUE(back.picture == expected);
    } else {
      const test::PngHeader header = test::ReadTestPngHeader(bytes);
      EXPECT_EQ(header.depth, 8);
      EXPECT_EQ(header.palette, table);
      EXPECT_TRUE(DecodePng(bytes) == expected);
    }
    EXPECT_EQ(dir.Listing(), "a.hex\nb.hex\n" + name + "\n");
  }
}

// A Windows program under Wine that holds the file `name` in `dir` open, sharing it with no one,
// as long as this object lives.
class THeldFile {
 public:
  THeldFile(const std::string& dir, const std::string& name) {
    const std::string holder = std::string(WindowsBuild()) + "/tests/windows/hold_file.exe";
    int input[2], output[2];
    // Closed on exec: no program started meanwhile keeps the holder's input open.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(input[0], 0);
      ::dup2(output[1], 1);
      for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
      if (::chdir(dir.c_str()) == 0) {
        ::execlp("wine", "wine", holder.c_str(), name.c_str(), static_cast<char*>(nullptr));
      }
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    std::string said;
    char c;
    while (::read(output[0], &c, 1) == 1 && c != '\n') said += c;
    ::close(output[0]);
    held_ = said.rfind("ouvert", 0) == 0;  // its console ends lines with "\r\n"
  }
  ~THeldFile() {
    // Its standard input ends: it lets the file go and exits.
    ::close(input_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  THeldFile(const THeldFile&) = delete;
  THeldFile& operator=(const THeldFile&) = delete;

  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool held_ = false;
};

// A file that another program holds open is told with Windows' own error number or text, and
// is left as it was, as is everything else.
TEST(CliWindows, FilesHeldOpenElsewhere) {
  SKIP_UNLESS_WINE();
  const std::string inUse =
      "Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un autre "
      "processus.";
  const struct {
    std::vector<std::string> args;
    std::string held;
    std::string err;
  } cases[] = {
      {{"export", "fw.hex", "out.bmp"}, "fw.hex", "vornakelpid-cli: fw.hex : Erreur E/S 32.\n"},
      {{"export", "fw.hex", "out.bmp"},
       "out.bmp",
       "vornakelpid-cli: out.bmp : Impossible de créer le fichier \"{dir}/out.bmp\". " + inUse +
           "\n"},
      {{"import", "fw.hex", "pic.bmp", "out.hex"},
       "pic.bmp",
       "vornakelpid-cli: pic.bmp : Impossible d'ouvrir le fichier \"{dir}/pic.bmp\". " + inUse +
           "\n"},
      {{"import", "fw.hex", "pic.bmp", "out.hex"},
       "out.hex",
       "vornakelpid-cli: out.hex : Erreur E/S 32.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " with " + c.held + " held");
    TempDir dir;
    WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
    WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpDemo));
    WriteBytes(dir.File("out.bmp"), FixtureBytes(Fixture::Old));
    WriteBytes(dir.File("out.hex"), FixtureBytes(Fixture::Old));
    const std::string before = dir.Listing();
    {
      const THeldFile held(dir.Path().string(), c.held);
      ASSERT_TRUE(held.Held());
      const Outcome run = RunCli(dir.Path().string(), c.args);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, ShownWithDir(c.err, dir.Path()));
    }
    EXPECT_EQ(dir.Listing(), before);
    EXPECT_EQ(ReadBytes(dir.File("out.bmp")), FixtureBytes(Fixture::Old));
    EXPECT_EQ(ReadBytes(dir.File("out.hex")), FixtureBytes(Fixture::Old));
  }
}

// Names in UTF-8 reach Windows whole, names Windows cannot hold get its own error numbers, and
// the read limit holds as on Linux.
TEST(CliWindows, NamesAndTheReadLimit) {
  SKIP_UNLESS_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  WriteBytes(dir.File("pic.bmp"), FixtureBytes(Fixture::BmpOther));
  WriteBytes(dir.File("été €.hex"), FixtureBytes(Fixture::FirmDemo));
  {
    const int fd = ::open(dir.File("grand.hex").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxReadBytes) + 1), 0);
    ::close(fd);
  }
  const std::string before = dir.Listing();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } failures[] = {
      {{"export", "absent-é.hex", "x.bmp"}, "vornakelpid-cli: absent-é.hex : Fichier introuvable.\n"},
      {{"export", "fw.hex", "a?b.bmp"},
       "vornakelpid-cli: a?b.bmp : Impossible de créer le fichier \"{dir}/a?b.bmp\". La syntaxe "
       "du nom de fichier, de répertoire ou de volume est incorrecte.\n"},
      // Past a drive's "C:", a ':' would name a stream inside a file.
      {{"export", "fw.hex", "ab:c.bmp"},
       "vornakelpid-cli: ab:c.bmp : Impossible de créer le fichier \"{dir}/ab:c.bmp\". La "
       "syntaxe du nom de fichier, de répertoire ou de volume est incorrecte.\n"},
      {{"import", "fw.hex", "pic.bmp", "a<b.hex"},
       "1495 points ni noirs ni blancs seront enregistrés en blanc\n"
       "vornakelpid-cli: a<b.hex : Erreur E/S 123.\n"},
      {{"export", "grand.hex", "x.bmp"}, "vornakelpid-cli: grand.hex : Fichier trop volumineux.\n"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.args[2]);
    const Outcome run = RunCli(dir.Path().string(), c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, ShownWithDir(c.err, dir.Path()));
    EXPECT_EQ(dir.Listing(), before);
  }

  // A name of 124 UTF-16 characters, which Windows takes, in 244 bytes of UTF-8, which the
  // temporary file's name cuts.
  std::string accents;
  for (int i = 0; i < 120; ++i) accents += "é";
  for (const std::string& name : {std::string("bande à côté.bmp"), accents + ".bmp"}) {
    SCOPED_TRACE(name.size());
    const Outcome run = RunCli(dir.Path().string(), {"export", "été €.hex", name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadBytes(dir.File(name)) == FixtureBytes(Fixture::BmpDemo));
  }
}

// A replaced file keeps the attributes Windows gives it, read-only aside, which is refused.
TEST(CliWindows, AReplacedFileKeepsItsAttributes) {
  SKIP_UNLESS_WINE();
  TempDir dir;
  WriteBytes(dir.File("fw.hex"), FixtureBytes(Fixture::FirmDemo));
  WriteBytes(dir.File("out.bmp"), FixtureBytes(Fixture::Old));
  // Windows' own attrib, whose listing starts with the letters of the attributes set.
  const auto attrib = [&dir](const std::string& args) {
    const std::string command =
        "cd '" + dir.Path().string() + "' && wine cmd /c attrib " + args + " 2>/dev/null";
    std::string listing;
    if (FILE* out = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, out) != nullptr) listing += buffer;
      ::pclose(out);
    }
    return listing.substr(0, listing.find("Z:"));
  };
  attrib("+h out.bmp");
  const std::string before = attrib("out.bmp");
  ASSERT_NE(before.find('H'), std::string::npos) << before;

  const Outcome run = RunCli(dir.Path().string(), {"export", "fw.hex", "out.bmp"});

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadBytes(dir.File("out.bmp")) == FixtureBytes(Fixture::BmpDemo));
  EXPECT_EQ(attrib("out.bmp"), before);
}

// Another version of the firmware, its strip moved and its records cut at 16 bytes, read where
// its strip lies: found from the known firmware or given by address, by every command.
TEST(CliVersions, EveryCommandReadsTheStripWhereItLies) {
  TempDir dir;
  const TBitmap strip = demo::DemoStrip();
  const test::TFirmVersion known = test::KnownVersion(strip);
  const test::TFirmVersion moved = test::Grown(known, known.place.runs[0] - 0x300, 0x1235);
  const std::string version = test::HexOf(moved.memory, 16);
  WriteBytes(dir.File("known.hex"), FirmToBytes(demo::FirmwareFromStrip(strip)));
  WriteBytes(dir.File("v2.hex"), version);
  const std::string at = AddressText(moved.place.runs[0]) + "," + AddressText(moved.place.runs[1]);
  const std::string cwd = dir.Path().string();

  // The known firmware against itself: its own lines.
  const Outcome self = RunCli(cwd, {"locate", "known.hex", "--like", "known.hex"});
  EXPECT_EQ(self.status, 0) << self.err;
  EXPECT_EQ(self.out, "cellules 0 à 148 : " + AddressText(known.place.runs[0]) +
                          ", lignes 1380 à 1528, 149 cellules identiques sur 149\n"
                          "cellules 149 à 422 : " + AddressText(known.place.runs[1]) +
                          ", lignes 1531 à 1804, 274 cellules identiques sur 274\n");
  const Outcome found = RunCli(cwd, {"locate", "--like=known.hex", "v2.hex"});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find("cellules 0 à 148 : " + AddressText(moved.place.runs[0]) + ", lignes "),
            std::string::npos) << found.out;
  EXPECT_NE(found.out.find("cellules 149 à 422 : " + AddressText(moved.place.runs[1]) + ", lignes "),
            std::string::npos) << found.out;

  // Without an option the version is refused as before, with the hint.
  const Outcome refused = RunCli(cwd, {"export", "v2.hex", "no.bmp"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--like RÉFÉRENCE.hex"), std::string::npos) << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("no.bmp")));

  // The strip read either way is the known one.
  ASSERT_EQ(RunCli(cwd, {"export", "known.hex", "known.bmp"}).status, 0);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"export", "v2.hex", "like.bmp", "--like", "known.hex"},
           {"export", "--at", at, "v2.hex", "at.bmp"}}) {
    SCOPED_TRACE(args[1]);
    const Outcome run = RunCli(cwd, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ReadBytes(dir.File(args[1] == "v2.hex" ? args[2] : args[4])) ==
                ReadBytes(dir.File("known.bmp")));
  }
  const Outcome checked = RunCli(cwd, {"check", "v2.hex", "--at", at});
  EXPECT_EQ(checked.status, 0) << checked.out;

  // An edited strip saved into the version: only the strip's records change, and the strip
  // reads back as edited.
  TBitmap edited = strip;
  for (int y = 0; y < 16; ++y) {
    for (int x = 16 * 200; x < 16 * 201; ++x) edited.SetPixel(x, y, kBlack);
  }
  SaveBmpFile(edited, dir.File("edited.bmp"));
  const Outcome imported =
      RunCli(cwd, {"import", "v2.hex", "edited.bmp", "v2.hex", "--like", "known.hex"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  const std::string after = ReadBytes(dir.File("v2.hex"));
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), std::count(version.begin(), version.end(), '\n'));
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(after.size(), version.size()); ++i) differing += after[i] != version[i];
  EXPECT_EQ(after.size(), version.size());
  EXPECT_GT(differing, 0u);
  EXPECT_LE(differing, 64u + 2u * 4u);  // one cell's digits and at most three checksums
  ASSERT_EQ(RunCli(cwd, {"export", "v2.hex", "back.bmp", "--at", at}).status, 0);
  EXPECT_TRUE(test::ReadTestBmp(ReadBytes(dir.File("back.bmp"))).picture == edited);
}

// transfer puts into another version the cells a user changed, keeping the cells the maker
// changed in that version, or taking the user's with --force.
TEST(CliVersions, TransferCarriesTheUsersCellsToTheNextVersion) {
  TempDir dir;
  const std::string cwd = dir.Path().string();
  const TBitmap strip = demo::DemoStrip();
  TBitmap mine = strip;  // the user redrew cells 50 and 300
  for (const int cell : {50, 300}) {
    for (int y = 0; y < 16; ++y) mine.SetPixel(16 * cell + y, y, kBlack);
  }
  WriteBytes(dir.File("original.hex"), FirmToBytes(demo::FirmwareFromStrip(strip)));
  WriteBytes(dir.File("edited.hex"), FirmToBytes(demo::FirmwareFromStrip(mine)));
  // The maker's next version moved the code and redrew cell 50 itself.
  const test::TFirmVersion known = test::KnownVersion(strip);
  const test::TFirmVersion next =
      test::CellsRedrawn(test::Grown(known, known.place.runs[0] - 0x40, 0x800), {50});
  WriteBytes(dir.File("next.hex"), test::HexOf(next.memory, 32));
  const std::string at = AddressText(next.place.runs[0]) + "," + AddressText(next.place.runs[1]);
  const TBitmap theirs = [&] {
    EXPECT_EQ(RunCli(cwd, {"export", "next.hex", "theirs.bmp", "--at", at}).status, 0);
    return test::ReadTestBmp(ReadBytes(dir.File("theirs.bmp"))).picture;
  }();
  const auto cell = [](const TBitmap& from, int c) {
    TBitmap out(16, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) out.SetPixel(x, y, from.Pixel(16 * c + x, y));
    }
    return out;
  };

  for (const bool force : {false, true}) {
    SCOPED_TRACE(force);
    std::vector<std::string> args = {"transfer", "original.hex", "edited.hex", "next.hex", "out.hex"};
    if (force) args.push_back("--force");
    const Outcome run = RunCli(cwd, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, force ? "2 cellules reportées, 1 changée dans les deux et remplacée\n"
                             : "cellule 50 : changée dans les deux ; celle de next.hex est gardée\n"
                               "1 cellule reportée, 1 changée dans les deux et gardée\n");
    ASSERT_EQ(RunCli(cwd, {"export", "out.hex", "out.bmp", "--at", at}).status, 0);
    const TBitmap out = test::ReadTestBmp(ReadBytes(dir.File("out.bmp"))).picture;
    EXPECT_TRUE(cell(out, 300) == cell(mine, 300));
    EXPECT_TRUE(cell(out, 50) == cell(force ? mine : theirs, 50));
    EXPECT_TRUE(cell(out, 51) == cell(theirs, 51));
  }
}

// Edits made on a version whose strip was found by address carried back to a firmware of the
// known layout (the original and the edited copy found from the target's strip); and two copies
// of one moved version compared line for line, where two versions are not.
TEST(CliVersions, EditsOnAMovedVersionCarryAndCompare) {
  TempDir dir;
  const std::string cwd = dir.Path().string();
  const TBitmap strip = demo::DemoStrip();
  const test::TFirmVersion known = test::KnownVersion(strip);
  const test::TFirmVersion v2 = test::Grown(known, known.place.runs[0] - 0x100, 0x350);
  const std::string v2Bytes = test::HexOf(v2.memory, 16);
  WriteBytes(dir.File("v2.hex"), v2Bytes);
  TBitmap mine = strip;
  for (int y = 0; y < 16; ++y) mine.SetPixel(16 * 200 + y, y, kBlack);
  std::string edited = WriteStripAt(THexSpace(TBytes(v2Bytes)), v2.place, mine);
  // And one line outside the strip changed: the first, an address record, left the same.
  const std::size_t second = edited.find('\n') + 1;
  edited[second + 9] = edited[second + 9] == '0' ? '1' : '0';
  WriteBytes(dir.File("v2-mine.hex"), edited);
  WriteBytes(dir.File("demo.hex"), FirmToBytes(demo::FirmwareFromStrip(strip)));

  const Outcome carried = RunCli(cwd, {"transfer", "v2.hex", "v2-mine.hex", "demo.hex", "out.hex"});
  EXPECT_EQ(carried.status, 0) << carried.err;
  EXPECT_EQ(carried.err, "1 cellule reportée\n");
  TBitmap out(kStripWidth, kStripHeight);
  DecodeStrip(LoadFirm(dir.File("out.hex")), out);
  EXPECT_TRUE(out == mine);

  const std::string at = AddressText(v2.place.runs[0]) + "," + AddressText(v2.place.runs[1]);
  const Outcome same = RunCli(cwd, {"diff", "v2.hex", "v2-mine.hex", "--at", at});
  EXPECT_EQ(same.status, 1);
  const int line =
      THexSpace(TBytes(v2Bytes))
          .Records()[THexSpace(TBytes(v2Bytes))
                         .PlaceOf(static_cast<std::uint32_t>(AddressOfCell(v2.place, 200)))
                         ->record]
          .line;
  int set = 0;
  for (int y = 0; y < 16; ++y) set += !IsSetPixel(strip.Pixel(16 * 200 + y, y));
  EXPECT_EQ(same.out, "Cellule 200 (ligne " + std::to_string(line) + ") : " + std::to_string(set) +
                          " points noircis, 0 point blanchi\n"
                          "Ligne 2 : différente hors de l'image\n"
                          "Bilan : 1 cellule différente de l'image, 1 ligne différente hors de "
                          "l'image\n");

  const test::TFirmVersion v3 = test::Grown(known, known.place.runs[0] - 0x100, 0x20);
  WriteBytes(dir.File("v3.hex"), test::HexOf(v3.memory, 32));
  const Outcome other = RunCli(cwd, {"diff", "demo.hex", "v3.hex", "--like", "demo.hex"});
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(other.out,
            "Bilan : aucune différence dans l'image ; lignes hors de l'image non comparées (les "
            "deux firmwares n'ont pas la même disposition)\n");
}

// What cannot be located or given is told, with status 1 or 2, and nothing is written.
TEST(CliVersions, WhatCannotBeLocatedIsToldAndNothingIsWritten) {
  TempDir dir;
  const std::string cwd = dir.Path().string();
  const TBitmap strip = demo::DemoStrip();
  const test::TFirmVersion known = test::KnownVersion(strip);
  WriteBytes(dir.File("known.hex"), FirmToBytes(demo::FirmwareFromStrip(strip)));
  WriteBytes(dir.File("none.hex"), test::HexOf(test::StripRemoved(known).memory, 32));
  WriteBytes(dir.File("empty.hex"), "");
  SaveBmpFile(strip, dir.File("s.bmp"));
  const std::string gap = AddressText(known.memory.back().End());
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errStart;
  } cases[] = {
      {{"locate", "none.hex", "--like", "known.hex"}, 1,
       "vornakelpid-cli: none.hex : cellules 0 à 148 : introuvables ("},
      {{"export", "none.hex", "o.bmp", "--like", "known.hex"}, 1,
       "vornakelpid-cli: none.hex : bande introuvable d'après \"known.hex\""},
      {{"export", "known.hex", "o.bmp", "--like", "empty.hex"}, 1, "vornakelpid-cli: empty.hex : "},
      {{"import", "known.hex", "s.bmp", "o.hex", "--at", gap}, 1,
       "vornakelpid-cli: known.hex : Aucun enregistrement de données ne contient l'adresse " + gap +
           " de la bande."},
      {{"export", "known.hex", "o.bmp", "--like", "known.hex", "--at", "0x0"}, 2,
       "vornakelpid-cli: --like et --at ne vont pas ensemble"},
      {{"export", "known.hex", "o.bmp", "--at", "0x08000000,zz"}, 2,
       "vornakelpid-cli: adresses \"0x08000000,zz\" incorrectes"},
      {{"locate", "known.hex"}, 2, "vornakelpid-cli: locate cherche la bande"},
      {{"transfer", "known.hex", "known.hex", "known.hex", "known.hex"}, 2,
       "vornakelpid-cli: la sortie \"known.hex\" est le même fichier que l'entrée"},
      {{"export", "known.hex", "o.bmp", "--force"}, 2, "vornakelpid-cli: l'option --force"},
  };
  const std::string before = dir.Listing();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome run = RunCli(cwd, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
    EXPECT_EQ(dir.Listing(), before);
  }

  // A 16 MiB firmware of one run of data in 16-byte records, searched in whole: not found, in
  // little memory (its time is the benchmark's).
  test::TFirmVersion big;
  big.memory.push_back({0x08000000, std::vector<std::uint8_t>(15 * 1024 * 1024 * 16 / 46)});
  for (std::size_t i = 0; i < big.memory[0].data.size(); ++i) {
    big.memory[0].data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  }
  WriteBytes(dir.File("big.hex"), test::HexOf(big.memory, 16));
  const Outcome run = RunCli(cwd, {"locate", "big.hex", "--like", "known.hex"});
  EXPECT_EQ(run.status, 1) << run.err;
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(run.peakKb, 64 * 1024);
#endif
}

// Ctrl+C during a save removes its temporary file and leaves the target as it was; without the
// companion's handler, the temporary file would stay.
TEST(CliWindows, CtrlCDuringASaveLeavesNothing) {
  SKIP_UNLESS_WINE();
  TempDir dir;
  WriteBytes(dir.File("cible.txt"), "avant\n");
  const Outcome run =
      RunProgram(dir.Path().string(), UnderWine("tests/windows/interrupted_save.exe", {"cible.txt"}));
  // STATUS_CONTROL_C_EXIT, of which a Linux status keeps the low byte.
  EXPECT_EQ(run.status, 0xC000013A & 0xFF) << "1: the save went on after Ctrl+C";
  EXPECT_EQ(ReadBytes(dir.File("cible.txt")), "avant\n");
  EXPECT_EQ(dir.Listing(), "cible.txt\n");
}

}  // namespace
}  // namespace vk
