// The program started as a user starts it, without a display: it says so in French and ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk::test {
namespace {

// Started as a user starts it, with `display` as DISPLAY (none when empty): its status and what
// it wrote on standard error.
std::pair<int, std::string> StartWithDisplay(const char* display) {
  TempDir dir;
  const std::string err = dir.File("err");
  const pid_t child = ::fork();
  if (child < 0) return {-1, ""};
  if (child == 0) {
    // This suite itself runs on the offscreen platform; the program must find no display, not
    // even a Wayland one through the session's own folder. Should it open a window all the
    // same, the alarm ends it.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
      ::unsetenv(name);
    }
    ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    if (*display != '\0') ::setenv("DISPLAY", display, 1);
    ::alarm(30);
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(99);
    ::execl(kGuiPath, kGuiPath, static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {-1, ReadBytes(err)};
  return {WEXITSTATUS(status), ReadBytes(err)};
}

TEST(Start, WithoutADisplayTheProgramSaysSoAndEndsWithStatus1) {
  const std::string tail =
      " : la fenêtre ne peut pas s'ouvrir ; sans affichage, utilisez " + std::string(kCliPath) +
      " (voir son --help).\n";
  const struct {
    const char* display;
    std::string reason;
  } cases[] = {
      {"", "ni DISPLAY ni WAYLAND_DISPLAY"},
      {":987", "le serveur X :987 ne répond pas"},  // a display no server holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    const auto [status, err] = StartWithDisplay(c.display);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Pas d'affichage graphique utilisable (" + c.reason + ")" + tail);
  }
}

}  // namespace
}  // namespace vk::test
