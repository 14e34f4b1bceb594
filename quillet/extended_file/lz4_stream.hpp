// The packed text of an extended file: LZ4 blocks, each behind its 16-bit
// packed length, each of at most PackedBlockText bytes of text, then a length
// of 0.  Packed with liblz4's high-compression packer, unpacked with its safe
// unpacker.
#pragma once
#include <stdint.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillet::extended_file {

std::vector<uint8_t> PackText(std::string_view text);

// The text, or nothing when the stream is damaged; `complete` tells whether the
// end mark was reached.  `text` keeps what the whole blocks before any damage gave.
struct UnpackResult {
  std::string text;
  bool complete = false;
};
UnpackResult UnpackText(std::span<const uint8_t> stream, size_t textBytes);

// The most the text written, unpacked in place, comes ahead of the packed bytes
// still to be read, as the extended Viewer unpacks: the packed bytes must lie
// that far above the text's start.  Throws std::invalid_argument for a stream
// that is not well formed.
uint32_t InPlaceMargin(std::span<const uint8_t> stream);

}  // namespace quillet::extended_file
