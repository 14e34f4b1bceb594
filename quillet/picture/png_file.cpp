/*
 * Passes pictures through libpng's simplified interface, where one png_image carries size, format
 * and error message from call to call. Both functions handle rows of 3 bytes a pixel without
 * padding and report failure by an empty result.
 */
#include "quillet/picture/png_file.hpp"

#include <png.h>
#include <cstring>

namespace quillet::picture {

std::optional<std::string> EncodePng(const Picture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // One call into room for the largest PNG the picture can give: a first call
  // that only measures would compress the whole picture as well.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string bytes(size, '\0');
  // size goes in as the room and comes back as the bytes written, to which the string is then cut.
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgb.data(), 0, nullptr)) {
    bytes.resize(size);
    return bytes;
  }
  error = image.message;
  png_image_free(&image);
  return std::nullopt;
}

std::optional<Picture> ReadPng(const std::string& path, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return std::nullopt;
  }
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // With no background given, transparent pixels are blended onto the buffer's zeros, so onto
  // black.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace quillet::picture
