// The settings of a Generator run, fixed by the command line.
#pragma once
#include <stdint.h>

#include "common/file_layout.hpp"
#include "generator/core/text.hpp"

namespace quillet {

struct Settings {
  TextView inputName;  // the first word, exactly as typed
  bool expandTabs = false;
  uint8_t colorByte = layout::StoredColorByte;
};

// The words of the command line, as the platform cut them.
struct Words {
  const TextView* items;
  uint16_t count;
};

}  // namespace quillet
