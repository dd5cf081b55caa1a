#include "base/formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace vk {
namespace {

// Every kind of file is named once: the format a name tells, by what the file holds and whether
// it is read or written, in any case; the window's filters and the messages' lists come from
// the same rows.
TEST(Formats, ANameTellsItsFormatByWhatTheFileHolds) {
  const auto none = std::nullopt;
  const struct {
    const char* name;
    TContent content;
    TUse use;
    std::optional<TFormat> format;
  } cases[] = {
      {"fw.hex", TContent::Firmware, TUse::Read, TFormat::Firmware},
      {"FW.HEX", TContent::Firmware, TUse::Write, TFormat::Firmware},
      {"fw.hex ", TContent::Firmware, TUse::Read, none},
      {"a/b.c/strip.Bmp", TContent::Picture, TUse::Read, TFormat::Bmp},
      {"strip.PNG", TContent::Picture, TUse::Write, TFormat::Png},
      {"strip.png.txt", TContent::Picture, TUse::Read, none},
      {"strip.jpg", TContent::Picture, TUse::Write, none},
      {"fw.hex", TContent::Picture, TUse::Read, none},
      {"chars.TBL", TContent::Table, TUse::Write, TFormat::Table},
      // A ".hex" holding a font is Unifont's.
      {"unifont.hex", TContent::Font, TUse::Read, TFormat::Unifont},
      {"u.HEX.gz", TContent::Font, TUse::Read, TFormat::Unifont},
      {"A.BDF.GZ", TContent::Font, TUse::Read, TFormat::Bdf},
      {"x/a.pcf.gz", TContent::Font, TUse::Read, TFormat::Pcf},
      {"a.Pcf", TContent::Font, TUse::Read, TFormat::Pcf},
      {"a.psf.gz", TContent::Font, TUse::Read, TFormat::Psf},
      {"a.pcf", TContent::Font, TUse::Write, none},  // PCF is read only
      {"a.bdf.gz", TContent::Font, TUse::Write, none},
      {"a.h", TContent::Font, TUse::Write, TFormat::CHeader},
      {"a.h", TContent::Font, TUse::Read, none},  // the C header is written only
      {"a.ttf", TContent::Font, TUse::Read, none},
      {"a.gz", TContent::Font, TUse::Read, none},
      {"bdf", TContent::Font, TUse::Read, none},
      {"", TContent::Picture, TUse::Read, none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatOf(c.name, c.content, c.use), c.format) << c.name;
  }
  EXPECT_EQ(FilterText(TContent::Picture, TUse::Write), "Bmp (*.bmp);;Png (*.png)");
  EXPECT_EQ(FilterText(TContent::Firmware, TUse::Read), "Firmware (*.hex)");
  EXPECT_EQ(FilterText(TContent::Font, TUse::Write),
            "Police BDF (*.bdf);;Police de console PSF2 (*.psf);;Unifont (*.hex);;En-tête C (*.h)");
  EXPECT_EQ(FilterText(TContent::Font, TUse::Read),
            "Police BDF (*.bdf *.bdf.gz);;Police PCF (*.pcf *.pcf.gz);;Police de console PSF "
            "(*.psf *.psf.gz);;Unifont (*.hex *.hex.gz)");
  EXPECT_EQ(EndingsText(TContent::Font, TUse::Write), ".bdf, .psf, .hex ou .h");
  EXPECT_EQ(EndingsText(TContent::Font, TUse::Read), ".bdf, .pcf, .psf ou .hex, suivi ou non de .gz");
  EXPECT_EQ(EndingsText(TContent::Picture, TUse::Write), ".bmp ou .png");
  for (const auto& [name, type] : std::vector<std::pair<const char*, const char*>>{
           {"fw.HEX", "Fichier HEX"}, {"a.bmp", "Image BMP"}, {"a.png", "Image PNG"},
           {"a.tbl", "Fichier"}, {"a.bdf", "Fichier"}, {"hex", "Fichier"}}) {
    EXPECT_EQ(TypeNameOf(name), type) << name;
  }
}

}  // namespace
}  // namespace vk
