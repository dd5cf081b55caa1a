# What the libraries built here for Windows (scripts/windows-qt, scripts/windows-freetype) share:
# the MinGW-w64 toolchain they are compiled with, and their folder in the cache. Sourced.
#
# Each library is kept under ${XDG_CACHE_HOME:-~/.cache}/vornakelpid/, in a folder named by its
# version and a hash of what it was built with, and reused by every later build. A build is
# installed into FOLDER.partial and renamed into place only once whole, with a mark file last,
# so a build that was interrupted is never taken for a finished one; the next run starts it
# again. One build of a library at a time (flock): a second run waits, then finds the first
# one's folder.

vk_cache=${XDG_CACHE_HOME:-$HOME/.cache}/vornakelpid

# The toolchain file, Debian's MinGW-w64 with POSIX threads. It is part of each folder's hash:
# a change here makes new folders.
vk_mingw_toolchain=$(cat <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
)

# vk_cached_build_start NAME FOLDER HASH
# Prints FOLDER and ends the script when a finished build is there. Otherwise takes the lock of
# NAME's builds (file descriptor 9, held until the script ends), removes what an abandoned build
# left, and sets vk_work to an empty folder to build in.
vk_cached_build_start() {
  local name=$1 folder=$2 hash=$3
  local mark=$folder/vornakelpid-$name-complete
  mkdir -p "$vk_cache"
  if [ -f "$mark" ]; then
    echo "$folder"
    exit 0
  fi
  exec 9>"$vk_cache/$name-build.lock"
  flock 9
  if [ -f "$mark" ]; then
    echo "$folder"
    exit 0
  fi
  vk_work=$vk_cache/$name-build-$hash
  # Under the lock, any other build folder is one that was abandoned.
  rm -rf "$vk_cache/$name-build-"* "$folder" "$folder.partial"
  mkdir -p "$vk_work"
  echo "$vk_mingw_toolchain" >"$vk_work/mingw-w64.cmake"
}

# vk_cached_build_finish NAME FOLDER
# Marks FOLDER.partial whole, renames it into place, removes the build folder and prints FOLDER.
vk_cached_build_finish() {
  local name=$1 folder=$2
  date -u +%FT%TZ >"$folder.partial/vornakelpid-$name-complete"
  mv "$folder.partial" "$folder"
  rm -rf "$vk_work"
  echo "$folder"
}

# Sets vk_launcher to CMake's options for compiling through ccache, where it is installed. A build
# started again after an interruption finds there what it had compiled: the folders have the
# same names, and paths are taken relative to the build's own.
vk_ccache_launcher() {
  vk_launcher=()
  export CCACHE_BASEDIR=$vk_work
  if command -v ccache >/dev/null 2>&1; then
    vk_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
}

# vk_logged SCRIPT LOG FAILURE COMMAND...
# Runs COMMAND with its output in LOG; when it fails, shows the end of LOG and says FAILURE.
vk_logged() {
  local script=$1 log=$2 failure=$3
  shift 3
  "$@" >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "$script : $failure ($log)" >&2
    return 1
  }
}
