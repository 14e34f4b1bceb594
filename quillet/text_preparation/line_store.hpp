// A large text's prepared lines, packed: their bytes one after another in large
// blocks and a place for each, instead of a string each (32 bytes and an
// allocation of its own).  A block is never grown, so a line once stored stays
// where it is.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

namespace quillet::text_preparation {

class LineStore {
 public:
  void append(std::string_view line);

  size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }
  std::string_view operator[](size_t index) const;

  std::vector<std::string> copies() const;  // every line as a string of its own

 private:
  static constexpr size_t BlockSize = size_t{1} << 20;

  struct Place {
    uint32_t block = 0;
    uint32_t offset = 0;
  };

  std::vector<std::string> blocks_;  // each reserved once, never beyond
  std::vector<Place> places_;        // where each line begins; it ends where the next does
};

}  // namespace quillet::text_preparation
