/*
 * Turns the platform calls of the sys layer into buffered and bounded file access. A regular file
 * is read at the position asked, while a stream is kept from its start in streamed_, so that an
 * earlier position can be asked for again. ReadAll takes over whatever was streamed before it,
 * which is why it has to come last. A save opens its temporary file, lets the producer write
 * through the sink, flushes the sink and then commits; an exception on the way skips the commit.
 */
#include "base/sys_file.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "base/pages.h"
#include "base/system.h"

namespace vk {
namespace {

constexpr std::size_t kStreamBlock = 1 << 16;
constexpr std::size_t kWriteBuffer = 1 << 16;
constexpr std::size_t kMaxTempStem = 200;  // keeps the temporary name within a name's limit
constexpr std::string_view kTempMark = ".vornakelpid-";
constexpr int kTempRandomLength = 6;

[[noreturn]] void TooLarge() { throw FileFailure{FileFailure::Stage::Read, kErrFileTooLarge}; }

// Writes into an open file through a buffer.
class TFileSink final : public TByteSink {
 public:
  TFileSink(sys::FileHandle file, const std::string& path) : file_(file), path_(path) {
    // Reserved first, so that the pages prepared are those of the final allocation; Write never
    // lets the buffer outgrow it.
    buffer_.reserve(kWriteBuffer);
    PreparePages(buffer_.data(), kWriteBuffer);
  }

  void Write(std::string_view bytes) override {
    // With 60,000 bytes held and 10,000 arriving, the sum passes 65,536: the held bytes are
    // written first, then the new ones are buffered. A piece too large for the buffer follows that
    // flush directly, so the order is kept.
    if (buffer_.size() + bytes.size() > kWriteBuffer) {
      Flush();
      if (bytes.size() >= kWriteBuffer) {
        sys::WriteAll(file_, bytes, path_);
        return;
      }
    }
    buffer_.append(bytes);
  }

  void Flush() {
    sys::WriteAll(file_, buffer_, path_);
    buffer_.clear();
  }

 private:
  sys::FileHandle file_;
  const std::string& path_;
  std::string buffer_;
};

}  // namespace

std::string sys::RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator{RandomSeed()};
  // sizeof counts the closing zero: 63 bytes, so the last index picked is 61, the '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string suffix;
  for (int i = 0; i < kTempRandomLength; ++i) suffix += kChars[pick(generator)];
  return suffix;
}

namespace {

// `.NAME.vornakelpid-`, the name of the temporary files of saves to `target` before their
// random part.
std::string TemporaryStem(const std::string& target, std::size_t folderLength) {
  std::string_view stem = std::string_view(target).substr(folderLength);
  if (stem.size() > kMaxTempStem) {
    // Not inside a UTF-8 sequence, which Windows would refuse as a name.
    std::size_t cut = kMaxTempStem;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    // If a two-byte character starts at byte 199, byte 200 is its continuation and the cut moves
    // back to 199, dropping the character whole.
    stem = stem.substr(0, cut);
  }
  return "." + std::string(stem) + std::string(kTempMark);
}

bool IsSuffixCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string sys::TemporaryNameFor(const std::string& target, std::size_t folderLength) {
  return target.substr(0, folderLength) + TemporaryStem(target, folderLength) + RandomSuffix();
}

bool sys::IsTemporaryNameFor(std::string_view entry, const std::string& target,
                             std::size_t folderLength) {
  // Built by the function that also names new files, so a shortened name is shortened alike here.
  const std::string stem = TemporaryStem(target, folderLength);
  return entry.size() == stem.size() + kTempRandomLength && entry.starts_with(stem) &&
         std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(),
                     IsSuffixCharacter);
}

TBytes::TBytes(std::string_view bytes) : TBytes(ForWriting(bytes.size())) {
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
}

TBytes TBytes::ForWriting(std::size_t size) {
  TBytes bytes;
  bytes.data_ = LargeBuffer(size);
  bytes.size_ = size;
  return bytes;
}

std::string TMemorySource::Read(std::uint64_t at, std::size_t count) {
  // Compared in 64 bits before the cast narrows `at`; substr would throw for a start past the end.
  if (at >= bytes_.size()) return {};
  return std::string(bytes_.substr(static_cast<std::size_t>(at), count));
}

TInputFile::TInputFile(const std::string& path) : path_(path) {
  const sys::TReadFile file = sys::OpenForReading(path);
  file_ = file.handle;
  regular_ = file.regular;
  size_ = file.size;
}

TInputFile::~TInputFile() { sys::CloseFile(file_); }

bool TInputFile::ReadMore() {
  if (ended_) return false;
  if (streamed_.size() >= kMaxReadBytes) {
    // A stream of exactly the limit ends here; one byte more is too many.
    char probe;
    if (sys::ReadOn(file_, &probe, 1, path_) > 0) TooLarge();
    ended_ = true;
    return false;
  }
  const std::size_t old = streamed_.size();
  const std::size_t want = std::min<std::size_t>(kStreamBlock, kMaxReadBytes - old);
  streamed_.resize(old + want);
  std::size_t n = 0;
  try {
    n = sys::ReadOn(file_, streamed_.data() + old, want, path_);
  } catch (...) {
    // Without this the zeros added by the resize would later pass for bytes of the stream.
    streamed_.resize(old);
    throw;
  }
  streamed_.resize(old + n);
  ended_ = n == 0;
  return !ended_;
}

std::size_t TInputFile::ReadRegular(std::uint64_t at, std::size_t count, char* out) {
  std::size_t got = 0;
  while (got < count) {
    const std::size_t n = sys::ReadAt(file_, at + got, out + got, count - got, path_);
    // A read may give fewer bytes than asked, so only zero counts as the end.
    if (n == 0) break;
    got += n;
  }
  return got;
}

std::string TInputFile::Read(std::uint64_t at, std::size_t count) {
  if (regular_) {
    if (at >= size_) return {};
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - at)), '\0');
    bytes.resize(ReadRegular(at, bytes.size(), bytes.data()));
    return bytes;
  }
  // Held at the maximum, since a sum that wrapped to a small number would end the reading too
  // early.
  const std::uint64_t end = at > UINT64_MAX - count ? UINT64_MAX : at + count;
  while (streamed_.size() < end && ReadMore()) {
  }
  if (at >= streamed_.size()) return {};
  return streamed_.substr(static_cast<std::size_t>(at), count);
}

TBytes TInputFile::ReadAll(const std::function<bool(std::string_view block)>& enough) {
  if (regular_) {
    if (size_ > kMaxReadBytes) TooLarge();
    // One byte more than the size tells a file that grew meanwhile: it goes on as a stream.
    TBytes bytes = TBytes::ForWriting(static_cast<std::size_t>(size_) + 1);
    const std::size_t got = ReadRegular(0, bytes.Size(), bytes.Data());
    bytes.Shrink(got);
    // For a size of 100, 101 bytes are asked for; 100 or fewer back means the file did not grow.
    if (got <= size_) return bytes;
    regular_ = false;
    streamed_ = bytes.View();
    // ReadRegular reads by position, so the file's own offset must be moved past the bytes already
    // held before ReadOn continues.
    sys::SeekTo(file_, streamed_.size(), path_);
  }
  // A stream is read straight into room for the limit and a byte more: the pages it does not
  // reach take no memory, and nothing is copied.
  TBytes bytes = TBytes::ForWriting(static_cast<std::size_t>(kMaxReadBytes) + 1);
  std::size_t got = streamed_.size();
  if (got > 0) std::memcpy(bytes.Data(), streamed_.data(), got);
  std::string().swap(streamed_);
  // `from` marks where the block not yet shown to `enough` begins; bytes streamed earlier are
  // shown first, as one block. The limit is tested before each read, so at least one byte of room
  // remains and a read of zero really is the end.
  for (std::size_t from = 0; !ended_;) {
    if (got > kMaxReadBytes) TooLarge();
    if (from < got) {
      if (enough && enough(bytes.View().substr(from, got - from))) break;
      from = got;
    }
    const std::size_t n =
        sys::ReadOn(file_, bytes.Data() + got, std::min(kStreamBlock, bytes.Size() - got), path_);
    got += n;
    ended_ = n == 0;
  }
  bytes.Shrink(got);
  return bytes;
}

void WriteFileAtomically(const std::string& path, const std::function<void(TByteSink&)>& produce) {
  if (path.empty()) throw FileFailure{FileFailure::Stage::Open, kErrPathNotFound};
  sys::TSave save(path);
  TFileSink sink(save.Handle(), path);
  produce(sink);
  // The sink does not flush when destroyed: without this call the buffered tail would be missing
  // from the committed file.
  sink.Flush();
  save.Commit();
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
  WriteFileAtomically(path, [data](TByteSink& sink) { sink.Write(data); });
}

}  // namespace vk
