# Fetches and unpacks one of Debian's own source packages, for the libraries built here for
# Windows (scripts/windows-qt, scripts/windows-freetype). Sourced; needs dpkg-dev.
#
# The source comes through apt-get source with a sources list of our own, made from the
# machine's Debian archive entries (deb-src in their place): the machine's apt configuration is
# left as it is, and apt checks every file against the hashes of the archive's signed index.

# vk_debian_source SCRIPT PACKAGE VERSION WORK FOLDER
# Unpacks the source package PACKAGE at VERSION into WORK/src/FOLDER; apt's state goes under
# WORK/apt. SCRIPT names the caller in the messages, which go to standard error.
vk_debian_source() {
  local script=$1 package=$2 version=$3 work=$4 folder=$5
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

  # The machine's Debian archive entries, as source entries, in a sources list of our own.
  local f
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done
  } >"$work/apt/debian.sources"
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^[[:space:]]*deb[[:space:]].*debian' /etc/apt/sources.list |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >"$work/apt/sources.list" || true
  fi
  touch "$work/apt/sources.list"
  mkdir -p "$work/apt/sources.list.d"
  cp "$work/apt/debian.sources" "$work/apt/sources.list.d/"
  if ! grep -q . "$work/apt/sources.list" && ! grep -q . "$work/apt/debian.sources"; then
    echo "$script : aucune entrée d'archive Debian dans /etc/apt, source de $package introuvable." >&2
    return 1
  fi
  local apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
  )
  echo "$script : source de $package $version" >&2
  apt-get "${apt_options[@]}" -qq update >&2
  # apt-get checks each file against the hashes of the archive's signed index; dpkg-source checks
  # them against the .dsc again when it unpacks.
  (cd "$work/src" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version") >&2
  (cd "$work/src" && dpkg-source -x "${package}_"*.dsc "$folder") >&2
}
