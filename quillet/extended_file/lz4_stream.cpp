/*
 * Packs text into a chain of LZ4 blocks, unpacks such a chain, and measures how much room
 * unpacking it in place takes. PackText compresses each block on its own and closes the chain with
 * a zero length, which the two readers use to stop. They treat damage differently: UnpackText
 * returns what it has so far, while InPlaceMargin throws.
 */
#include "quillet/extended_file/lz4_stream.hpp"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <stdexcept>

#include "common/extended_layout.hpp"

namespace quillet::extended_file {
namespace {

void AppendWord(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  if (offset + 2 > bytes.size()) throw std::invalid_argument("the packed text ends early");
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

std::vector<uint8_t> PackText(std::string_view text) {
  std::vector<uint8_t> stream;
  // liblz4's worst case, so that text that does not shrink still fits. That bound must stay below
  // 65536, as AppendWord keeps only 16 bits of a block's length.
  std::vector<char> block(static_cast<size_t>(LZ4_compressBound(extended::PackedBlockText)));
  // Empty text skips the loop and packs to the end mark alone, two zero bytes.
  for (size_t start = 0; start < text.size(); start += extended::PackedBlockText) {
    const int length =
        static_cast<int>(std::min<size_t>(extended::PackedBlockText, text.size() - start));
    const int packed = LZ4_compress_HC(text.data() + start, block.data(), length,
                                       static_cast<int>(block.size()), LZ4HC_CLEVEL_MAX);
    if (packed <= 0) throw std::runtime_error("liblz4 could not pack the text");
    AppendWord(stream, static_cast<uint32_t>(packed));
    stream.insert(stream.end(), block.begin(), block.begin() + packed);
  }
  AppendWord(stream, 0);
  return stream;
}

UnpackResult UnpackText(std::span<const uint8_t> stream, size_t textBytes) {
  UnpackResult result;
  std::vector<char> block(extended::PackedBlockText);
  size_t offset = 0;
  while (offset + 2 <= stream.size()) {
    const uint16_t packed = WordAt(stream, offset);
    offset += 2;
    if (packed == 0) {
      // The end mark is not enough: the text must also have the length the header promised.
      result.complete = result.text.size() == textBytes;
      return result;
    }
    if (offset + packed > stream.size()) return result;
    // A block that would unpack to more than PackedBlockText bytes gives a negative length here
    // instead of running over the buffer.
    const int length = LZ4_decompress_safe(reinterpret_cast<const char*>(stream.data() + offset),
                                           block.data(), packed, static_cast<int>(block.size()));
    if (length < 0) return result;
    result.text.append(block.data(), static_cast<size_t>(length));
    offset += packed;
  }
  return result;
}

// Walks the blocks as the Viewer's unpacker does: after every match the text
// written (out) may have come closer to the packed bytes still to read (in).
uint32_t InPlaceMargin(std::span<const uint8_t> stream) {
  // Neither position is reset between blocks, so the margin covers the whole stream, length words
  // included.
  int64_t in = 0;
  int64_t out = 0;
  int64_t margin = 0;
  auto byte = [&] {
    if (in >= static_cast<int64_t>(stream.size()))
      throw std::invalid_argument("the packed text ends early");
    return stream[static_cast<size_t>(in++)];
  };
  auto count = [&](uint32_t nibble) {
    uint32_t total = nibble;
    // 15 means that more bytes follow, up to the first that is not 255: 15, 255, 10 gives 280.
    if (nibble == 15) {
      uint8_t more = 0;
      do {
        more = byte();
        total += more;
      } while (more == 255);
    }
    return total;
  };
  for (;;) {
    const uint16_t packed = WordAt(stream, static_cast<size_t>(in));
    in += 2;
    if (packed == 0) return static_cast<uint32_t>(margin);
    const int64_t end = in + packed;
    while (in < end) {
      const uint8_t token = byte();
      const uint32_t literals = count(token >> 4);
      in += literals;
      // Literals move both positions by the same amount, so only a match can widen the gap.
      out += literals;
      // A block's last sequence is literals only, with no distance or match behind them.
      if (in >= end) break;
      in += 2;  // the match's distance
      // LZ4 stores match lengths less 4. After the length word, a token, one literal, the distance
      // and a match of 18, in is 6 and out is 19: a margin of 13.
      out += count(token & 15) + 4;
      margin = std::max(margin, out - in);
    }
    if (in != end) throw std::invalid_argument("an LZ4 block overruns its length");
  }
}

}  // namespace quillet::extended_file
