// Another Windows program's side of the clipboard, for the window's walk under Wine:
//   clipboard_dib put PICTURE.bmp   puts the BMP file's picture on the clipboard as a DIB, as
//                                   Paint does when it copies;
//   clipboard_dib get PICTURE.bmp   writes the clipboard's DIB (which Windows also makes from
//                                   any bitmap put there) as a BMP file, as Paint pastes it.
// Exits 0 when done, 1 when the clipboard or the file fails, 2 on a wrong command line.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kFileHeader = 14;

bool Put(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() <= kFileHeader || bytes.compare(0, 2, "BM") != 0) return false;
  const std::size_t size = bytes.size() - kFileHeader;
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return false;
  std::memcpy(::GlobalLock(memory), bytes.data() + kFileHeader, size);
  ::GlobalUnlock(memory);
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  const bool put = ::SetClipboardData(CF_DIB, memory) != nullptr;
  ::CloseClipboard();
  return put;
}

bool Get(const char* path) {
  if (!::OpenClipboard(nullptr)) return false;
  bool written = false;
  if (HANDLE data = ::GetClipboardData(CF_DIB)) {
    const auto* dib = static_cast<const std::uint8_t*>(::GlobalLock(data));
    const std::size_t size = ::GlobalSize(data);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    std::uint32_t colours = header->biClrUsed;
    if (colours == 0 && header->biBitCount <= 8) colours = 1u << header->biBitCount;
    std::uint32_t offset = kFileHeader + header->biSize + colours * 4;
    if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER)) {
      offset += 12;
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(kFileHeader + size);
    file.bfOffBits = offset;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), kFileHeader);
    out.write(reinterpret_cast<const char*>(dib), static_cast<std::streamsize>(size));
    written = static_cast<bool>(out);
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "put") == 0) return Put(argv[2]) ? 0 : 1;
  if (std::strcmp(argv[1], "get") == 0) return Get(argv[2]) ? 0 : 1;
  return 2;
}
