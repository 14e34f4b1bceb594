// Pictures as PNG files, through libpng.  A file written is either complete or,
// when anything fails, left as it was.
#pragma once

#include <optional>
#include <string>

#include "quillet/picture/screen_picture.hpp"

namespace quillet::picture {

// False, with the reason in `error`, when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

// Any PNG as 8-bit RGB; nothing, with the reason in `error`, when it cannot be read.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);

}  // namespace quillet::picture
