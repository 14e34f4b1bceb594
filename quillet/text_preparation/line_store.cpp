/*
 * Packs lines into blocks with no separators, so a line's length is known only from where the next
 * one starts or its block ends.
 */
#include "quillet/text_preparation/line_store.hpp"

namespace quillet::text_preparation {

void LineStore::append(std::string_view line) {
  // A line is never split: with 10 bytes free, one of 11 opens a new block.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < line.size()) {
    blocks_.emplace_back();
    blocks_.back().reserve(line.size() > BlockSize ? line.size() : BlockSize);
  }
  std::string& block = blocks_.back();
  places_.push_back(
      {static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.size())});
  block += line;
}

std::string_view LineStore::operator[](size_t index) const {
  const Place place = places_[index];
  const std::string& block = blocks_[place.block];
  const bool nextInBlock = index + 1 < places_.size() && places_[index + 1].block == place.block;
  // After lines of 3 and 5 bytes, the first ends at offset 3, the second at the block's size, 8.
  const size_t end = nextInBlock ? places_[index + 1].offset : block.size();
  return std::string_view(block).substr(place.offset, end - place.offset);
}

std::vector<std::string> LineStore::copies() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}

}  // namespace quillet::text_preparation
