// The program started as a user starts it, without a display: it says so in French and ends.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace vk::test {
namespace {

TEST(Start, WithoutADisplayTheProgramSaysSoAndEndsWithStatus1) {
  TempDir dir;
  const std::string err = dir.File("err");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // This suite itself runs on the offscreen platform; the program must find none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) ::_exit(99);
    ::execl(VK_GUI_PATH, VK_GUI_PATH, static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadBytes(err),
            "Pas d'affichage graphique utilisable (ni DISPLAY ni WAYLAND_DISPLAY) : la fenêtre ne "
            "peut pas s'ouvrir ; sans affichage, utilisez " VK_CLI_PATH " (voir son --help).\n");
}

}  // namespace
}  // namespace vk::test
