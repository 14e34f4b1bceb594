// The assembled font loader, the head of a generated file that carries its code
// page's font (common/font_loader_layout.def).
#pragma once
#include <stdint.h>

#include "common/font_loader_layout.hpp"

namespace quillet {

extern const uint8_t FontLoaderTemplate[loader::LoaderSize];

}  // namespace quillet
