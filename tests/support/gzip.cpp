/*
 * Compresses the whole input in a single deflate call, reporting zlib failures as test
 * expectations rather than exceptions.
 */
#include "support/gzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace vk::test {

std::string Gzipped(std::string_view bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib wrap the data in a gzip header and trailer.
  EXPECT_EQ(
      deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace vk::test
