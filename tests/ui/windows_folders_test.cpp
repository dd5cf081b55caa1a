// On Windows, the private folders of windows that were killed go at the next start, as on Linux:
// a running program's folder is the one it holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "base/sys_file.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

TEST(PrivateFolders, AnAbandonedOneGoesAndARunningOneStays) {
  TempDir tmp;
  const std::string base = tmp.Path().string() + "\\";
  ASSERT_TRUE(::SetEnvironmentVariableA("TMP", base.c_str()));
  ASSERT_TRUE(::SetEnvironmentVariableA("TEMP", base.c_str()));

  // Left by a killed window: a picture, and a folder inside.
  const std::filesystem::path killed = tmp.Path() / "vornakelpid-essai-Ab12Cd";
  std::filesystem::create_directories(killed / "sous");
  WriteBytes((killed / "image.png").string(), "x");
  WriteBytes((killed / "sous" / "image.png").string(), "x");
  // Named otherwise, or not a folder: left alone.
  const char* others[] = {"vornakelpid-autre-Ab12Cd", "vornakelpid-essai-Ab12C",
                          "vornakelpid-essai-Ab.2Cd", "xvornakelpid-essai-Ab12Cd"};
  for (const char* other : others) {
    std::filesystem::create_directories(tmp.Path() / other);
    WriteBytes((tmp.Path() / other / "image.png").string(), "x");
  }
  WriteBytes((tmp.Path() / "vornakelpid-essai-Fich01").string(), "x");

  {
    const TPrivateFolder running("essai");
    WriteBytes(running.Path() + "\\image.png", "x");
    RemoveAbandonedPrivateFolders("essai");
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_EQ(ReadBytes(running.Path() + "\\image.png"), "x");
    for (const char* other : others) {
      EXPECT_EQ(ReadBytes((tmp.Path() / other / "image.png").string()), "x") << other;
    }
    EXPECT_EQ(ReadBytes((tmp.Path() / "vornakelpid-essai-Fich01").string()), "x");
  }
  ::SetEnvironmentVariableA("TMP", nullptr);
  ::SetEnvironmentVariableA("TEMP", nullptr);
}

}  // namespace
}  // namespace vk::test
