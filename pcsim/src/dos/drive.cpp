/*
 * Keeps one drive's files in memory and carries out DOS's handle calls on them. Names go through
 * resolve first, which turns them into one canonical full name, a device name or an error number.
 * An open handle stores that name, not a pointer, and read, write and seek look the file up again
 * on each call, because files may be added to or erased from the vector in between. Handles on one
 * file thus share its bytes but keep their own positions. freeBytes_ falls as writes lengthen
 * files and rises when create, remove or an empty write drops bytes.
 */
#include "dos/drive.hpp"

#include <algorithm>

namespace quillet::pcsim {
namespace {

constexpr size_t NameChars = 8;
constexpr size_t ExtensionChars = 3;
constexpr uint8_t AccessMask = 0x07;  // the sharing bits above are not modelled
constexpr uint8_t ReadAccess = 0;
constexpr uint8_t WriteAccess = 1;
constexpr uint8_t ReadWriteAccess = 2;
constexpr uint16_t ConsoleInformation = 0x80D3;  // a device: standard input, output, CON

char Capital(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The characters DOS does not take in a name.
bool IsRefusedChar(char c) {
  // The cast lets characters from 80h up through: as a signed char, E9h would be -23 and compare
  // as below the space.
  return static_cast<uint8_t>(c) <= ' ' ||
         std::string_view("\"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos;
}

// The extension does not count, so NUL.TXT is the device NUL. The component must already be in
// capitals.
bool IsDeviceName(std::string_view component) {
  const std::string_view base = component.substr(0, component.find('.'));
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4",
                                  "LPT1", "LPT2", "LPT3", "CLOCK$"}) {
    if (base == device) return true;
  }
  return false;
}

// A component cut to 8 and 3 characters; false when DOS would not take it.
bool ShortComponent(std::string_view component, std::string& cut) {
  // LONGFILENAME.TEXT becomes LONGFILE.TEX and "NAME." becomes NAME, while .TXT, A.B.C and an
  // empty component are refused. A refused character counts even in the part that would be cut
  // off.
  const size_t dot = component.find('.');
  const std::string_view base = component.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : component.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string_view::npos) return false;
  for (char c : base)
    if (IsRefusedChar(c)) return false;
  for (char c : extension)
    if (IsRefusedChar(c)) return false;
  cut = std::string(base.substr(0, NameChars));
  if (!extension.empty()) cut += "." + std::string(extension.substr(0, ExtensionChars));
  return true;
}

}  // namespace

// freeBytes_ is read from settings_, which is declared earlier and so already filled, not from the
// moved-from parameter. It is the room left beside the files given; their sizes are not
// subtracted.
Drive::Drive(DriveSettings settings)
    : settings_(std::move(settings)), freeBytes_(settings_.freeBytes) {}

// On success full is never empty and has no drive letter or leading backslash. find and
// isDirectory compare exactly, so the names in settings_ must have this form too: capitals and cut
// components. With the current directory WORK, sub/../notes.text gives WORK\NOTES.TEX.
DosStatus Drive::resolve(std::string_view name, std::string& full, bool& device) const {
  std::string path;
  for (char c : name) path += c == '/' ? '\\' : Capital(c);
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (rest[0] != settings_.letter) return dos_error::PathNotFound;
    rest.remove_prefix(2);
  }
  std::vector<std::string> components;
  std::string start;
  if (rest.empty() || rest[0] != '\\') {
    start = settings_.currentDirectory;
  } else {
    rest.remove_prefix(1);
  }
  std::string joined = start.empty() ? std::string(rest) : start + "\\" + std::string(rest);
  size_t from = 0;
  std::vector<std::string_view> parts;
  const std::string_view all = joined;
  // Runs at least once, so an empty name still gives an empty last part, as a trailing backslash
  // does; ShortComponent refuses it below.
  for (;;) {
    const size_t separator = all.find('\\', from);
    parts.push_back(
        all.substr(from, separator == std::string_view::npos ? all.npos : separator - from));
    if (separator == std::string_view::npos) break;
    from = separator + 1;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const std::string_view part = parts[i];
    if (part == ".") {
      if (last) return dos_error::FileNotFound;
      continue;
    }
    if (part == "..") {
      if (components.empty() || last) return dos_error::PathNotFound;
      components.pop_back();
      continue;
    }
    // This returns before any directory is looked up, so a device is found behind any path whose
    // components are well formed.
    if (last && IsDeviceName(part)) {
      device = true;
      full = std::string(part.substr(0, part.find('.')));
      return 0;
    }
    std::string cut;
    if (!ShortComponent(part, cut)) return last ? dos_error::FileNotFound : dos_error::PathNotFound;
    components.push_back(cut);
  }
  full.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) full += '\\';
    full += components[i];
    // Only directories that remain after ".." are looked up. The last component is not checked,
    // because each caller decides what a missing file or a directory means to it.
    if (i + 1 < components.size() && !isDirectory(full)) return dos_error::PathNotFound;
  }
  device = false;
  return 0;
}

DriveFile* Drive::find(const std::string& full) {
  for (DriveFile& file : settings_.files)
    if (file.name == full) return &file;
  return nullptr;
}

bool Drive::isDirectory(const std::string& full) const {
  return std::find(settings_.directories.begin(), settings_.directories.end(), full) !=
         settings_.directories.end();
}

// Takes the lowest free number, so closed handles are used again. On failure handle is left alone.
DosStatus Drive::newHandle(OpenFile file, uint16_t& handle) {
  for (uint16_t h = FirstFileHandle; h < Handles; ++h) {
    if (!handles_[h].used) {
      file.used = true;
      handles_[h] = std::move(file);
      handle = h;
      return 0;
    }
  }
  return dos_error::NoFreeHandle;
}

Drive::OpenFile* Drive::opened(uint16_t handle) {
  if (handle < FirstFileHandle || handle >= Handles || !handles_[handle].used) return nullptr;
  return &handles_[handle];
}

bool Drive::isFileHandle(uint16_t handle) const {
  return handle >= FirstFileHandle && handle < Handles && handles_[handle].used;
}

DosStatus Drive::create(std::string_view name, uint16_t& handle) {
  std::string full;
  bool device = false;
  // A missing file is no error to create, so FileNotFound can only mean a last component that was
  // refused, and it is reported as a bad path.
  if (DosStatus error = resolve(name, full, device))
    return error == dos_error::FileNotFound ? dos_error::PathNotFound : error;
  // The handle keeps the device's name because deviceInformation tells NUL from the other devices
  // by it.
  if (device) return newHandle({false, true, full, 0, true, true}, handle);
  if (isDirectory(full)) return dos_error::AccessDenied;
  DriveFile* file = find(full);
  if (file && file->readOnly) return dos_error::AccessDenied;
  uint16_t free = 0;
  // A free handle must be found before the file is touched: otherwise a create that fails for want
  // of one would already have emptied the old file.
  for (uint16_t h = FirstFileHandle; h < Handles; ++h) free += handles_[h].used ? 0 : 1;
  if (free == 0) return dos_error::NoFreeHandle;
  if (file) {
    freeBytes_ += file->bytes.size();
    file->bytes.clear();
  } else {
    settings_.files.push_back({full, {}, false});
  }
  return newHandle({false, false, full, 0, true, true}, handle);
}

DosStatus Drive::open(std::string_view name, uint8_t access, uint16_t& handle) {
  // 42h, for example, becomes 2, read and write; 3 to 7 are refused.
  access &= AccessMask;
  if (access != ReadAccess && access != WriteAccess && access != ReadWriteAccess)
    return dos_error::InvalidAccess;
  std::string full;
  bool device = false;
  if (DosStatus error = resolve(name, full, device)) return error;
  const bool readable = access != WriteAccess;
  const bool writable = access != ReadAccess;
  if (device) return newHandle({false, true, full, 0, readable, writable}, handle);
  if (isDirectory(full)) return dos_error::AccessDenied;
  const DriveFile* file = find(full);
  if (!file) return dos_error::FileNotFound;
  if (file->readOnly && writable) return dos_error::AccessDenied;
  return newHandle({false, false, full, 0, readable, writable}, handle);
}

DosStatus Drive::remove(std::string_view name) {
  std::string full;
  bool device = false;
  if (DosStatus error = resolve(name, full, device)) return error;
  if (device || isDirectory(full)) return dos_error::AccessDenied;
  const auto file = std::find_if(settings_.files.begin(), settings_.files.end(),
                                 [&](const DriveFile& f) { return f.name == full; });
  if (file == settings_.files.end()) return dos_error::FileNotFound;
  if (file->readOnly) return dos_error::AccessDenied;
  // The size has to be taken before the erase, which invalidates the iterator.
  freeBytes_ += file->bytes.size();
  settings_.files.erase(file);
  return 0;
}

// Writes go straight into the file's bytes, so nothing needs flushing; resetting the entry frees
// the number for newHandle.
DosStatus Drive::close(uint16_t handle) {
  OpenFile* file = opened(handle);
  if (!file) return dos_error::InvalidHandle;
  *file = OpenFile{};
  return 0;
}

DosStatus Drive::read(uint16_t handle, uint16_t count, std::vector<uint8_t>& bytes) {
  bytes.clear();
  OpenFile* open = opened(handle);
  if (!open) return dos_error::InvalidHandle;
  if (!open->readable) return dos_error::AccessDenied;
  if (open->device) return 0;  // NUL and the like give the end at once
  const DriveFile* file = find(open->name);
  // The end of the file is no error: the call succeeds with no bytes. After a seek the position
  // may also lie past the end.
  if (!file || open->position >= file->bytes.size()) return 0;
  // With 10 bytes in the file, position 8 and count 5, two bytes are read and the position becomes
  // 10.
  const size_t got = std::min<size_t>(count, file->bytes.size() - open->position);
  bytes.assign(file->bytes.begin() + open->position,
               file->bytes.begin() + open->position + static_cast<ptrdiff_t>(got));
  open->position += static_cast<uint32_t>(got);
  return 0;
}

DosStatus Drive::write(uint16_t handle, const std::vector<uint8_t>& bytes, uint16_t& written) {
  written = 0;
  OpenFile* open = opened(handle);
  if (!open) return dos_error::InvalidHandle;
  if (!open->writable) return dos_error::AccessDenied;
  if (open->device) {
    written = static_cast<uint16_t>(bytes.size());
    return 0;
  }
  DriveFile* file = find(open->name);
  if (!file) return dos_error::InvalidHandle;
  std::vector<uint8_t>& data = file->bytes;
  if (bytes.empty()) {
    if (open->position < data.size()) {
      freeBytes_ += data.size() - open->position;
      data.resize(open->position);
    }
    return 0;
  }
  // Bytes past the end take room on the disk: those that find none are not written.
  const uint64_t end = uint64_t{open->position} + bytes.size();
  const uint64_t growth = end > data.size() ? end - data.size() : 0;
  uint64_t fits = bytes.size();
  // With 100 bytes in the file, position 90, 30 bytes to write and 15 free, end is 120, growth 20
  // and fits 30 - (20 - 15) = 25. A short write still returns 0, so the caller learns of it from
  // written alone.
  if (growth > freeBytes_) fits = bytes.size() - (growth - freeBytes_);
  // A seek may have left the position past the end; the gap is filled with zeros so that the data
  // lands at its offset.
  if (open->position > data.size() && fits > 0) data.resize(open->position, 0);
  for (uint64_t i = 0; i < fits; ++i) {
    const size_t at = open->position + i;
    if (at < data.size())
      data[at] = bytes[i];
    else
      data.push_back(bytes[i]);
  }
  // On a full disk growth exceeds what is free, and the minimum keeps the unsigned count from
  // wrapping below zero.
  freeBytes_ -= std::min<uint64_t>(growth, freeBytes_);
  open->position += static_cast<uint32_t>(fits);
  written = static_cast<uint16_t>(fits);
  return 0;
}

DosStatus Drive::seek(uint16_t handle, uint8_t origin, int32_t distance, uint32_t& position) {
  OpenFile* open = opened(handle);
  if (!open) return dos_error::InvalidHandle;
  uint32_t base = 0;
  switch (origin) {
    case 0:
      break;
    case 1:
      base = open->position;
      break;
    case 2: {
      const DriveFile* file = open->device ? nullptr : find(open->name);
      base = file ? static_cast<uint32_t>(file->bytes.size()) : 0;
      break;
    }
    default:
      return dos_error::InvalidFunction;
  }
  // The unsigned sum wraps, which makes negative distances work: size 100 and distance -10 give
  // 90. The result is not compared with the file's size.
  open->position = base + static_cast<uint32_t>(distance);
  position = open->position;
  // The held-back bytes join the file the first time a seek through any handle ends at 0, and
  // clearing them keeps it from happening twice. base was taken earlier, so this seek's own result
  // is unaffected.
  if (position == 0 && !open->device) {
    if (DriveFile* file = find(open->name); file && !file->appendedAtFirstRewind.empty()) {
      file->bytes.insert(file->bytes.end(), file->appendedAtFirstRewind.begin(),
                         file->appendedAtFirstRewind.end());
      file->appendedAtFirstRewind.clear();
    }
  }
  return 0;
}

DosStatus Drive::deviceInformation(uint16_t handle, uint16_t& information) const {
  if (handle < FirstFileHandle) {
    information = ConsoleInformation;
    return 0;
  }
  if (!isFileHandle(handle)) return dos_error::InvalidHandle;
  // NUL gives 84h, another device 80h, and a file just its drive number, 0 for A or 2 for C.
  const OpenFile& open = handles_[handle];
  if (open.device)
    information = DeviceInformationIsDevice | (open.name == "NUL" ? DeviceIsNul : 0);
  else
    information = static_cast<uint16_t>(settings_.letter - 'A');
  return 0;
}

DosStatus Drive::currentDirectory(uint8_t drive, std::string& path) const {
  // Drives count from 1 here, so C is 3, unlike in deviceInformation.
  if (drive != 0 && drive != settings_.letter - 'A' + 1) return dos_error::InvalidDrive;
  path = settings_.currentDirectory;
  return 0;
}

std::vector<DriveFile> Drive::files() const {
  // The copy is sorted, so the drive's own order stays as it was.
  std::vector<DriveFile> sorted = settings_.files;
  std::sort(sorted.begin(), sorted.end(),
            [](const DriveFile& a, const DriveFile& b) { return a.name < b.name; });
  return sorted;
}

}  // namespace quillet::pcsim
