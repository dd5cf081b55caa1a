#include "base/sys_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The failure `call` throws, or nothing.
std::optional<FileFailure> FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

// Real failures, each giving its Windows code.
TEST(SysFile, FailuresGiveTheirWindowsCodes) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  ::mkdir(dir.File("folder").c_str(), 0755);
  ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
  WriteBytes(dir.File("read-only"), "x");
  ::chmod(dir.File("read-only").c_str(), 0444);
  const std::string longName(300, 'n');

  const auto open = [](const std::string& path) { return [path] { TInputFile file(path); }; };
  const auto save = [](const std::string& path) {
    return [path] { WriteFileAtomically(path, "data"); };
  };
  const struct {
    const char* what;
    std::function<void()> call;
    FileFailure::Stage stage;
    int code;
  } cases[] = {
      {"missing file", open(dir.File("absent")), FileFailure::Stage::Open, 2},
      {"missing folder", open(dir.File("absent/file")), FileFailure::Stage::Open, 3},
      {"a file as a folder", open(dir.File("file/x")), FileFailure::Stage::Open, 3},
      {"name too long", open(dir.File(longName)), FileFailure::Stage::Open, 3},
      {"link loop", open(dir.File("loop-a")), FileFailure::Stage::Open, 3},
      {"a folder", open(dir.File("folder")), FileFailure::Stage::Open, 5},
      {"save into a missing folder", save(dir.File("absent/file")), FileFailure::Stage::Open, 3},
      {"save over a link loop", save(dir.File("loop-a")), FileFailure::Stage::Open, 3},
      {"save over a folder", save(dir.File("folder")), FileFailure::Stage::Open, 5},
      {"save over a read-only file", save(dir.File("read-only")), FileFailure::Stage::Open, 5},
      {"save under an empty name", save(""), FileFailure::Stage::Open, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FileFailure> failure = FailureOf(c.call);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->stage, c.stage);
    EXPECT_EQ(failure->code, c.code);
  }
  EXPECT_EQ(ReadBytes(dir.File("read-only")), "x");
}

TEST(SysFile, TooManyOpenFilesIsCode4) {
  TempDir dir;
  WriteBytes(dir.File("file"), "x");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    { TInputFile warm(dir.File("file")); }  // the sanitizers' checks of the type, done once
    const rlimit limit{3, 3};               // standard input, output and error: nothing more
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const auto failure = FailureOf([&] { TInputFile file(dir.File("file")); });
    ::_exit(failure ? failure->code : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(SysFile, AbsolutePathsAreNormalised) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(AbsolutePath("a/./b/../c.bmp"), cwd + "/a/c.bmp");
  EXPECT_EQ(AbsolutePath("/x/../y.bmp"), "/y.bmp");
}

TEST(InputFile, ReadsWhereAskedAndStopsAtTheEnd) {
  TempDir dir;
  WriteBytes(dir.File("file"), "0123456789");
  TInputFile file(dir.File("file"));
  EXPECT_EQ(file.Read(2, 3), "234");
  EXPECT_EQ(file.Read(8, 5), "89");
  EXPECT_EQ(file.Read(10, 1), "");
  EXPECT_EQ(file.Read(std::uint64_t{1} << 40, 1), "");
  EXPECT_EQ(file.Read(0, 4), "0123");
  EXPECT_EQ(file.ReadAll().View(), "0123456789");
}

// A pipe that a child process fills with `size` bytes of `content` repeated, in pieces, then
// ends; the reader opens its reading end by name, as a user would give it. A reader that goes
// away early ends the writer.
class FedPipe {
 public:
  explicit FedPipe(const std::string& content, std::uint64_t size = 0) {
    if (size == 0) size = content.size();
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    writer_ = ::fork();
    if (writer_ == 0) {
      ::close(fds[0]);
      std::signal(SIGPIPE, SIG_DFL);
      std::string block;
      while (block.size() < (1 << 16)) block += content;
      for (std::uint64_t left = size, at = 0; left > 0;) {
        // The block repeats the content, so it goes on from any offset within the content.
        const std::size_t offset = at % content.size();
        const ssize_t n = ::write(fds[1], block.data() + offset,
                                  std::min<std::uint64_t>(left, block.size() - offset));
        if (n <= 0) ::_exit(1);
        left -= static_cast<std::uint64_t>(n);
        at += static_cast<std::uint64_t>(n);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    reader_ = fds[0];
  }
  ~FedPipe() {
    ::close(reader_);
    if (writer_ > 0) ::waitpid(writer_, nullptr, 0);
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(reader_); }

 private:
  int reader_ = -1;
  pid_t writer_ = -1;
};

TEST(InputFile, APipeIsReadOnceAndKept) {
  FedPipe pipe("0123456789");
  TInputFile file(pipe.Path());
  EXPECT_EQ(file.Read(8, 5), "89");
  EXPECT_EQ(file.Read(2, 3), "234");  // behind what was read: kept
  EXPECT_EQ(file.Read(20, 1), "");
}

// A stream is read only until its reader has enough: a device that never ends, and a pipe far
// longer than the lines wanted, each stop after a few blocks, with no failure.
// A stream is read only until its reader has enough: a device that never ends, and a pipe far
// longer than the lines wanted, each stop after a few blocks, with no failure.
TEST(InputFile, AStreamEndsWhereItHasEnough) {
  const std::string line = std::string(199, 'x') + "\n";
  const std::uint64_t length = 1000 * line.size();  // 200 KB
  FedPipe pipe(line, length);
  const struct {
    std::string path;
    std::size_t lineFeeds;  // what the reader wants
  } cases[] = {
      {"/dev/zero", 0},
      {pipe.Path(), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TInputFile file(c.path);
    std::size_t seen = 0;
    const TBytes bytes = file.ReadAll([&seen, &c](std::string_view block) {
      seen += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
      return seen >= c.lineFeeds;
    });
    EXPECT_GE(std::count(bytes.View().begin(), bytes.View().end(), '\n'),
              static_cast<std::ptrdiff_t>(c.lineFeeds));
    EXPECT_GT(bytes.Size(), 0u);
    EXPECT_LT(bytes.Size(), length / 2) << "read past what was enough";
  }
}

// Devices and large files stop at the limit instead of filling the memory.
TEST(InputFile, ReadsStopAtTheLimit) {
  TempDir dir;
  // A sparse file one byte over the limit, refused from its size.
  const std::string large = dir.File("large");
  {
    const int fd = ::open(large.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxReadBytes + 1)), 0);
    ::close(fd);
  }
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"a larger regular file", [&] { TInputFile(large).ReadAll(); }},
      {"/dev/zero whole", [] { TInputFile("/dev/zero").ReadAll(); }},
      {"/dev/zero past the limit", [] { TInputFile("/dev/zero").Read(kMaxReadBytes, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FileFailure> failure = FailureOf(c.call);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->stage, FileFailure::Stage::Read);
    EXPECT_EQ(failure->code, kErrFileTooLarge);
  }
  // Up to the limit a device is read; a regular file is read anywhere.
  EXPECT_EQ(TInputFile("/dev/zero").Read(kMaxReadBytes - 2, 2), std::string(2, '\0'));
  EXPECT_EQ(TInputFile(large).Read(kMaxReadBytes, 5), std::string(1, '\0'));
}

// A pipe of exactly the limit is read whole; one byte more is too much.
TEST(InputFile, APipeOfTheLimitIsReadWhole) {
  for (const std::uint64_t size : {kMaxReadBytes, kMaxReadBytes + 1}) {
    SCOPED_TRACE(size);
    FedPipe pipe("x", size);
    std::optional<std::size_t> read;
    const std::optional<FileFailure> failure =
        FailureOf([&] { read = TInputFile(pipe.Path()).ReadAll().Size(); });
    if (size == kMaxReadBytes) {
      EXPECT_FALSE(failure.has_value());
      EXPECT_EQ(read, kMaxReadBytes);
    } else {
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->code, kErrFileTooLarge);
    }
  }
}

TEST(WriteFileAtomically, WritesThroughATemporaryFileBesideTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.hex");
  WriteBytes(target, "old");
  std::string during;
  WriteFileAtomically(target, [&](TByteSink& sink) {
    sink.Write("new ");
    during = dir.Listing();
    sink.Write(std::string(200000, 'x'));  // past the write buffer
  });
  EXPECT_EQ(ReadBytes(target), "new " + std::string(200000, 'x'));
  EXPECT_EQ(dir.Listing(), "out.hex\n");
  // The temporary file says what it is.
  EXPECT_TRUE(during.starts_with(".out.hex.vornakelpid-")) << during;
  EXPECT_EQ(during.size(), std::string(".out.hex.vornakelpid-XXXXXX\nout.hex\n").size()) << during;
}

// A long name is cut for the temporary file's, never inside a character: Windows would refuse a
// name that is no UTF-8.
TEST(WriteFileAtomically, ALongNameIsCutAtACharacter) {
  std::string accents = "a";
  for (int i = 0; i < 150; ++i) accents += "é";
  const struct {
    std::string folder, name;
    std::size_t kept;  // bytes of the name in the temporary name
  } cases[] = {
      {"", "court.hex", 9},
      {"dossier/", std::string(300, 'x'), 200},
      {"", accents, 199},  // byte 200 would be the second of an "é"
      {"C:", "b.hex", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + c.name.substr(0, 12));
    const std::string temp = sys::TemporaryNameFor(c.folder + c.name, c.folder.size());
    EXPECT_EQ(temp.substr(0, c.folder.size() + 1), c.folder + ".");
    EXPECT_EQ(temp.substr(c.folder.size() + 1, c.kept), c.name.substr(0, c.kept));
    EXPECT_EQ(temp.substr(c.folder.size() + 1 + c.kept, 13), ".vornakelpid-");
    EXPECT_EQ(temp.size(), c.folder.size() + 1 + c.kept + 13 + 6);
  }
}

TEST(WriteFileAtomically, AFailingProducerLeavesTheTarget) {
  TempDir dir;
  const std::string target = dir.File("out.hex");
  WriteBytes(target, "old");
  EXPECT_THROW(WriteFileAtomically(target,
                                   [](TByteSink& sink) {
                                     sink.Write("half");
                                     throw std::runtime_error("stopped");
                                   }),
               std::runtime_error);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(dir.Listing(), "out.hex\n");
}

// A child process with the programs' signal handling, which runs `work` and then waits for a
// signal; `work` tells the parent, through the descriptor it is given, when it is ready. Answers
// the child and what it told.
std::pair<pid_t, std::string> StartWaitingChild(const std::function<void(int tell)>& work) {
  int ready[2];
  if (::pipe(ready) != 0) return {-1, {}};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    // A test that stops early leaves no child waiting for ever, holding the output ctest reads.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);  // also under nohup
    SetUpSignals();
    work(ready[1]);
    ::close(ready[1]);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char told[PATH_MAX] = {};
  const ssize_t got = child > 0 ? ::read(ready[0], told, sizeof told - 1) : 0;
  ::close(ready[0]);
  return {child, std::string(told, got > 0 ? static_cast<std::size_t>(got) : 0)};
}

// Sends `signal` to `child`, which must end by it.
void ExpectEndedBy(pid_t child, int signal) {
  ::kill(child, signal);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), signal);
}

// An ending signal in the middle of a write removes the temporary file, then ends the process as
// the signal asks; the target keeps its old content.
TEST(WriteFileAtomically, EndingSignalsRemoveTheTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const std::string target = dir.File("out.hex");
    WriteBytes(target, "old");
    const auto [child, told] = StartWaitingChild([&](int tell) {
      WriteFileAtomically(target, [&](TByteSink& sink) {
        sink.Write("new");
        (void)!::write(tell, "w", 1);
        for (;;) ::pause();
      });
    });
    ASSERT_GT(child, 0);
    ASSERT_EQ(told, "w");  // the temporary file exists now
    EXPECT_NE(dir.Listing(), "out.hex\n");
    ExpectEndedBy(child, signal);
    EXPECT_EQ(dir.Listing(), "out.hex\n");
    EXPECT_EQ(ReadBytes(target), "old");
  }
}

// A write killed where no handler runs (SIGKILL) leaves its temporary file; the next write to the
// same target removes it, and no other: not the file of a write still under way, nor a link, a
// folder, another target's or another user's file, nor a name a write does not make.
TEST(WriteFileAtomically, TheNextWriteRemovesWhatKilledWritesLeft) {
  TempDir dir;
  TempDir outside;
  WriteBytes(outside.File("garde"), "x");
  const std::string target = dir.File("out.hex");
  WriteBytes(target, "old");
  // A write that stops with `written` bytes in its temporary file (past the write buffer, or
  // none yet).
  const auto startWriting = [&target](std::size_t written) {
    return StartWaitingChild([&](int tell) {
      WriteFileAtomically(target, [&](TByteSink& sink) {
        sink.Write(std::string(written, 'k'));
        (void)!::write(tell, "w", 1);
        for (;;) ::pause();
      });
    });
  };
  // The temporary files beside the target, with their sizes.
  const auto temporaries = [&dir] {
    std::vector<std::pair<std::string, off_t>> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      struct stat st {};
      if (name != "out.hex" && ::lstat(entry.path().c_str(), &st) == 0) {
        found.emplace_back(name, st.st_size);
      }
    }
    return found;
  };
  constexpr std::size_t kKilledBytes = 100000;
  const auto [killed, killedTold] = startWriting(kKilledBytes);
  ASSERT_EQ(killedTold, "w");
  ExpectEndedBy(killed, SIGKILL);
  ASSERT_EQ(temporaries().size(), 1u) << "a killed write leaves its temporary file";
  ASSERT_EQ(temporaries().front().second, static_cast<off_t>(kKilledBytes));
  // The next write, still under way, has removed it and holds its own.
  const auto [running, runningTold] = startWriting(0);
  ASSERT_EQ(runningTold, "w");
  ASSERT_EQ(temporaries().size(), 1u) << dir.Listing();
  const std::string held = temporaries().front().first;
  EXPECT_EQ(temporaries().front().second, 0);

  const std::vector<std::string> others = {
      ".out.hex.vornakelpid-Lien01", ".out.hex.vornakelpid-Dos001", ".out.hex.vornakelpid-Ab12C",
      ".out.hex.vornakelpid-Ab12Cde", ".autre.hex.vornakelpid-Ab12Cd", "out.hex.vornakelpid-Ab12Cd",
      ".out.hex.vornakelpid-Autre1"};
  ASSERT_EQ(::symlink(outside.File("garde").c_str(), dir.File(others[0]).c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File(others[1]).c_str(), 0700), 0);
  for (std::size_t i = 2; i < others.size(); ++i) WriteBytes(dir.File(others[i]), "x");
  // Only root makes a file another user owns.
  const bool anotherUser = ::geteuid() == 0 && ::chown(dir.File(others.back()).c_str(), 65534, 65534) == 0;

  WriteFileAtomically(target, "new");

  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_TRUE(std::filesystem::exists(dir.File(held))) << "a write under way keeps its file";
  for (std::size_t i = 0; i < others.size(); ++i) {
    SCOPED_TRACE(others[i]);
    if (i + 1 == others.size() && !anotherUser) continue;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.File(others[i]))));
  }
  EXPECT_EQ(ReadBytes(outside.File("garde")), "x");
  ExpectEndedBy(running, SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(dir.File(held)));
}

// A private folder is the user's alone, and goes with what it holds when the object goes, or at
// an ending signal, which then ends the process as it asks.
TEST(PrivateFolder, GoesAtTheEndAndAtEndingSignals) {
  TempDir tmp;
  ::setenv("TMPDIR", tmp.File("").c_str(), 1);
  std::string path;
  {
    TPrivateFolder folder("essai");
    path = folder.Path();
    EXPECT_EQ(path.rfind(tmp.File("vornakelpid-essai-"), 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteBytes(path + "/image.png", "x");
  }
  EXPECT_NE(::access(path.c_str(), F_OK), 0);

  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const auto [child, name] = StartWaitingChild([](int tell) {
      const TPrivateFolder folder("essai");
      // Files an editor leaves there too, hidden ones included.
      for (const char* file : {"/image.png", "/.image.png.tmp", "/..x"}) {
        WriteBytes(folder.Path() + file, "x");
      }
      (void)!::write(tell, folder.Path().c_str(), folder.Path().size());
      for (;;) ::pause();
    });
    ASSERT_GT(child, 0);
    ASSERT_FALSE(name.empty());  // the folder exists now
    EXPECT_EQ(::access(name.c_str(), F_OK), 0);
    ExpectEndedBy(child, signal);
    EXPECT_NE(::access(name.c_str(), F_OK), 0) << name;
  }
  ::unsetenv("TMPDIR");
}

// A private folder made in a child process, which then waits for a signal; what it holds: a
// picture, a folder with a file, and links out of the folder to a folder and a file.
std::pair<pid_t, std::string> StartChildWithFolder(const std::string& outside) {
  return StartWaitingChild([outside](int tell) {
    const TPrivateFolder folder("essai");
    const std::string& path = folder.Path();
    WriteBytes(path + "/image.png", "x");
    ::mkdir((path + "/sous").c_str(), 0700);
    WriteBytes(path + "/sous/image.png", "x");
    (void)!::symlink(outside.c_str(), (path + "/dossier").c_str());
    (void)!::symlink((outside + "/garde").c_str(), (path + "/sous/fichier").c_str());
    (void)!::write(tell, path.c_str(), path.size());
    for (;;) ::pause();
  });
}

// At a start, the private folders of programs that were killed go, with what they hold but
// never what a link in them names; those of running programs, in this process or another, stay.
// So does anything else in the temporary folder, though no process holds it: another name, a
// name mkdtemp does not make, a file, a link to a folder.
TEST(PrivateFolder, AbandonedOnesGoAtAStart) {
  TempDir tmp;
  TempDir outside;
  WriteBytes(outside.File("garde"), "x");
  ::setenv("TMPDIR", tmp.File("").c_str(), 1);

  const auto [killed, killedPath] = StartChildWithFolder(outside.Path().string());
  ASSERT_GT(killed, 0);
  ASSERT_FALSE(killedPath.empty());
  ExpectEndedBy(killed, SIGKILL);
  ASSERT_EQ(::access((killedPath + "/sous/image.png").c_str(), F_OK), 0);  // left behind
  const auto [running, runningPath] = StartChildWithFolder(outside.Path().string());
  ASSERT_GT(running, 0);
  ASSERT_FALSE(runningPath.empty());
  const TPrivateFolder own("essai");
  WriteBytes(own.Path() + "/image.png", "x");

  const struct {
    const char* entry;
    std::function<void(const std::string& path)> make;
  } others[] = {
      {"vornakelpid-autre-Ab12Cd", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"vornakelpid-essai-Ab12C", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"vornakelpid-essai-Ab12Cde", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"vornakelpid-essai-Ab.2Cd", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"vornakelpid-essai-", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"xvornakelpid-essai-Ab12Cd", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
      {"vornakelpid-essai-Fich01", [](const std::string& p) { WriteBytes(p, "x"); }},
      {"vornakelpid-essai-Lien01",
       [&outside](const std::string& p) {
         ASSERT_EQ(::symlink(outside.Path().c_str(), p.c_str()), 0);
       }},
  };
  for (const auto& other : others) {
    other.make(tmp.File(other.entry));
    if (!std::filesystem::is_symlink(tmp.File(other.entry)) &&
        std::filesystem::is_directory(tmp.File(other.entry))) {
      WriteBytes(tmp.File(other.entry) + "/image.png", "x");
    }
  }

  RemoveAbandonedPrivateFolders("essai");

  EXPECT_NE(::access(killedPath.c_str(), F_OK), 0) << killedPath;
  EXPECT_EQ(outside.Listing(), "garde\n");
  EXPECT_EQ(ReadBytes(outside.File("garde")), "x");
  EXPECT_EQ(::access((runningPath + "/sous/image.png").c_str(), F_OK), 0) << runningPath;
  EXPECT_EQ(ReadBytes(own.Path() + "/image.png"), "x");
  for (const auto& other : others) {
    SCOPED_TRACE(other.entry);
    struct stat st {};
    EXPECT_EQ(::lstat(tmp.File(other.entry).c_str(), &st), 0);
    if (S_ISDIR(st.st_mode)) {
      EXPECT_EQ(ReadBytes(tmp.File(other.entry) + "/image.png"), "x");
    }
  }
  ExpectEndedBy(running, SIGTERM);
  ::unsetenv("TMPDIR");
}

// Another user's folder of the same name stays, though no process holds it and the user could
// remove it (root).
TEST(PrivateFolder, AnotherUsersAbandonedOneStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes a folder another user owns";
  TempDir tmp;
  ::setenv("TMPDIR", tmp.File("").c_str(), 1);
  const std::string path = tmp.File("vornakelpid-essai-Autre1");
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  WriteBytes(path + "/image.png", "x");
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  RemoveAbandonedPrivateFolders("essai");
  EXPECT_EQ(ReadBytes(path + "/image.png"), "x");
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vk
