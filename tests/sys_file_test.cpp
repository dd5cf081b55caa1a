#include "base/sys_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(SysFile, ErrnoMapsToWindowsCodes) {
  test::TempDir dir;
  const std::string inFolder = dir.File("file");
  const std::string noFolder = dir.File("nofolder/file");
  const struct {
    int err;
    const std::string& path;
    int code;
  } cases[] = {
      {ENOENT, inFolder, 2},  {ENOENT, noFolder, 3}, {ENOTDIR, inFolder, 3},
      {ENAMETOOLONG, inFolder, 3}, {EMFILE, inFolder, 4}, {ENFILE, inFolder, 4},
      {EACCES, inFolder, 5},  {EPERM, inFolder, 5},  {EROFS, inFolder, 5},
      {EISDIR, inFolder, 5},  {ETXTBSY, inFolder, 32}, {EBUSY, inFolder, 32},
      {ENOSPC, inFolder, 112}, {EDQUOT, inFolder, 112}, {EFBIG, inFolder, 223},
      {EIO, inFolder, 1117},  {ENOMEM, inFolder, 1117},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WinCodeFromErrno(c.err, c.path), c.code) << "errno " << c.err << " " << c.path;
  }
}

TEST(SysFile, SystemTexts) {
  EXPECT_EQ(SystemErrorText(2), "Le fichier spécifié est introuvable");
  EXPECT_EQ(SystemErrorText(3), "Le chemin d'accès spécifié est introuvable");
  EXPECT_EQ(SystemErrorText(5), "Accès refusé");
  EXPECT_EQ(SystemErrorText(8), "Espace insuffisant pour traiter cette commande");
  EXPECT_EQ(SystemErrorText(112), "Espace insuffisant sur le disque");
  EXPECT_EQ(SystemErrorText(1117), "Erreur système 1117");
}

TEST(SysFile, AbsolutePathsAreNormalised) {
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(AbsolutePath("a/./b/../c.bmp"), cwd + "/a/c.bmp");
  EXPECT_EQ(AbsolutePath("/x/../y.bmp"), "/y.bmp");
}

TEST(SysFile, EmptyNameCannotBeCreated) {
  try {
    WriteFileAtomically("", "data");
    FAIL() << "no failure";
  } catch (const FileFailure& failure) {
    EXPECT_EQ(failure.stage, FileFailure::Stage::Open);
    EXPECT_EQ(failure.code, kErrPathNotFound);
  }
}

}  // namespace
}  // namespace vk
