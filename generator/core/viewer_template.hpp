// ViewerTemplate: the Viewer's 1350 bytes, code and data block, as the build
// assembled them from viewer/.  Every generated file begins with them.
#pragma once
#include <stdint.h>

#include "common/file_layout.hpp"

namespace quillet {

extern const uint8_t ViewerTemplate[];
// The last index of ViewerTemplate, 1349: the table's length comes from here.
extern const int32_t TemplateLastIndex;

}  // namespace quillet
