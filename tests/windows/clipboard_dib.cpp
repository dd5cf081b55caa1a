// Another Windows program's side of the clipboard, for the window's walk under Wine:
//   clipboard_dib put PICTURE.bmp [PICTURE.png]
//       puts the BMP file's picture on the clipboard as a DIB, and the PNG file's as "PNG", as
//       Paint and the browsers do when they copy;
//   clipboard_dib get PICTURE.bmp
//       writes the clipboard's DIB (which Windows also makes from any bitmap put there) as a
//       BMP file, as Paint pastes it.
// The picture is put through OLE, as Paint puts it, and flushed so that it stays once this
// program has ended: Wine 8's OLE clipboard, through which Qt reads, gives a DIB put without OLE
// no medium to read it by. Exits 0 when done, 1 when the clipboard or a file fails, 2 on a wrong
// command line.
#include <windows.h>
// windows.h first
#include <ole2.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kFileHeader = 14;

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

HGLOBAL Global(const char* bytes, std::size_t size) {
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  std::memcpy(::GlobalLock(memory), bytes, size);
  ::GlobalUnlock(memory);
  return memory;
}

// The pictures of one copy, each in its clipboard format, handed out as global memory.
class TDataObject : public IDataObject {
 public:
  explicit TDataObject(std::vector<std::pair<CLIPFORMAT, std::string>> items)
      : items_(std::move(items)) {
    for (const auto& item : items_) {
      formats_.push_back({item.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    }
  }
  virtual ~TDataObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const std::string* bytes = Find(format);
    if (bytes == nullptr) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = Global(bytes->data(), bytes->size());
    medium->pUnkForRelease = nullptr;
    return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return Find(format) != nullptr ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats_.size()), formats_.data(), out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  const std::string* Find(const FORMATETC* format) const {
    if ((format->tymed & TYMED_HGLOBAL) == 0) return nullptr;
    for (const auto& item : items_) {
      if (item.first == format->cfFormat) return &item.second;
    }
    return nullptr;
  }

  std::vector<std::pair<CLIPFORMAT, std::string>> items_;
  std::vector<FORMATETC> formats_;
  ULONG references_ = 1;
};

bool Put(int count, char** paths) {
  std::vector<std::pair<CLIPFORMAT, std::string>> items;
  for (int i = 0; i < count; ++i) {
    const std::string bytes = ReadFile(paths[i]);
    if (bytes.compare(0, 2, "BM") == 0 && bytes.size() > kFileHeader) {
      items.emplace_back(CF_DIB, bytes.substr(kFileHeader));
    } else if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
      items.emplace_back(static_cast<CLIPFORMAT>(::RegisterClipboardFormatA("PNG")), bytes);
    } else {
      return false;
    }
  }
  if (FAILED(::OleInitialize(nullptr))) return false;
  auto* data = new TDataObject(std::move(items));
  const bool put = SUCCEEDED(::OleSetClipboard(data)) && SUCCEEDED(::OleFlushClipboard());
  data->Release();
  ::OleUninitialize();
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
  if (argc < 3) return 2;
  if (std::strcmp(argv[1], "put") == 0) return Put(argc - 2, argv + 2) ? 0 : 1;
  if (std::strcmp(argv[1], "get") == 0 && argc == 3) return Get(argv[2]) ? 0 : 1;
  return 2;
}
