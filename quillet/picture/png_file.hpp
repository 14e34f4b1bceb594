// Pictures as PNG, through libpng.
#pragma once

#include <optional>
#include <string>

#include "quillet/picture/screen_picture.hpp"

namespace quillet::picture {

// The PNG file's bytes; nothing, with the reason in `error`, when libpng fails.
std::optional<std::string> EncodePng(const Picture& picture, std::string& error);

// Any PNG as 8-bit RGB; nothing, with the reason in `error`, when it cannot be read.
std::optional<Picture> ReadPng(const std::string& path, std::string& error);

}  // namespace quillet::picture
