# Installs the Debian packages that the build needs, when they are missing.
# Sourced by scripts/run and scripts/test; takes the package names as arguments.
vk_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installation des paquets manquants : ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Impossible d'installer ${missing[*]} : lancez ce script en root ou installez sudo." >&2
      return 1
    fi
  fi
  if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
     ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "L'installation de ${missing[*]} a échoué (apt-get)." >&2
    return 1
  fi
}

# What building and starting the program needs. The release preset configures the tests and
# benchmarks too, so their libraries belong here; qt6-wayland lets the window open on a Wayland
# desktop without X; the text tests and benchmark draw with the DejaVu fonts; libspng reads and
# writes PNG files, and the tests' own PNG encoder compresses with zlib; FreeType reads BDF and
# PCF fonts, and zlib uncompresses gzip'd ones; xdg-open (xdg-utils) opens a picture in the
# desktop's editor.
VK_BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n libgl-dev qt6-wayland
                   libspng-dev libfreetype-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
                   fonts-dejavu-core zlib1g-dev xdg-utils)
# What the sanitizer run, the fuzzers and the manual pages' check need besides; ImageMagick and
# Pillow write the PNG files of other programs that the tests read, and Pillow is the test's
# stand-in for a paint program, which runs on an X server of its own (xvfb); Debian's font tools
# (bdftopcf, fonttosfnt, bdf2psf) and the console's (kbd's psfxtable) take the exported fonts as
# their users' tools will, and fontconfig's fc-query names the exported font as a desktop does.
VK_TEST_PACKAGES=(clang-14 libclang-rt-14-dev groff-base imagemagick python3-pil xvfb
  xfonts-utils bdf2psf kbd fontconfig)
# The companion for Windows: Debian's MinGW-w64 cross compiler with its zlib; Wine runs the
# companion's tests and the benchmark on the built program.
VK_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev)
VK_WINE_PACKAGES=(wine wine64)
# The window under Wine: on an X server of its own, driven by keys (xdotool), its screen read
# back (ImageMagick's import, Pillow).
VK_WINE_WINDOW_PACKAGES=(xvfb xdotool imagemagick python3-pil)

# Sets up the Wine prefix of WINEPREFIX for the window on an X server without a window manager:
# Wine draws the windows' frames itself, as Windows does; it would otherwise wait 2 s at every
# window hidden for a window manager's answer. Nothing else: the fonts are Wine's as a user has
# them (Debian's Wine registers none of its own), which the program copes with.
vk_prepare_wine_prefix() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
}
# The window for Windows: scripts/windows-qt fetches Debian's source of Qt (dpkg-source unpacks
# it) and cross-builds it with Ninja; ccache keeps what an interrupted build had compiled. The
# program's icon is drawn from its SVG by rsvg-convert and gathered by ImageMagick; GoogleTest's
# source builds the window's tests for Windows.
VK_WINDOWS_QT_PACKAGES=(dpkg-dev xz-utils perl ninja-build ccache qt6-base-dev-tools librsvg2-bin
                        imagemagick googletest)
# The Windows installer: Debian's NSIS (makensis) makes it from the zip's files.
VK_WINDOWS_SETUP_PACKAGES=(nsis)
# FreeType for Windows: scripts/windows-freetype fetches Debian's source of the installed
# libfreetype-dev (dpkg-source unpacks it) and cross-builds it with Ninja, against the zlib of
# VK_WINDOWS_PACKAGES.
VK_WINDOWS_FREETYPE_PACKAGES=(libfreetype-dev dpkg-dev xz-utils cmake ninja-build ccache)
