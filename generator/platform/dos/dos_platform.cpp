#include "generator/platform/dos/dos_platform.hpp"

#include "generator/platform/dos/dos_calls.hpp"

namespace quillet::dos {
namespace {

constexpr uint8_t CriticalCodeForOthers = 0x0C;  // general failure
constexpr uint16_t DirectoryBufferSize = 64;     // what DosCurrentDirectory fills at most

// A DOS file call: the error DOS gave, or 150 plus the code of the critical error
// that made it fail.
DosError FileCall(Registers& r) {
  quillet_critical_pending = 0;
  if (!CallInterrupt<DosInt>(r)) return dos_error::None;
  if (quillet_critical_pending) {
    const uint8_t code = quillet_critical_code;
    return static_cast<DosError>(dos_error::CriticalBase +
                                 (code <= 31 ? code : CriticalCodeForOthers));
  }
  return r.ax;
}

uint16_t Offset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// The name as DOS gets it: its first 79 characters.
void CutName(const char* name, TextBuffer<MaxDosNameLength>& cut) {
  cut.clear();
  for (uint16_t i = 0; name[i] != '\0' && cut.append(name[i]); ++i) {
  }
}

DosError Close(FileHandle handle) {
  Registers r;
  r.ax = HighLow(DosCloseFile, 0);
  r.bx = handle;
  return FileCall(r);
}

// A device (CON, NUL, AUX ...) rather than a file: DosDeviceControl, AL 00h, sets
// DeviceInformationIsDevice in the device information for one.
bool IsDevice(FileHandle handle) {
  Registers r;
  r.ax = HighLow(DosDeviceControl, 0);
  r.bx = handle;
  return FileCall(r) == dos_error::None && (r.dx & DeviceInformationIsDevice) != 0;
}

bool KeyWaiting() {
  bool none;
  uint16_t ax = HighLow(KeyboardStatus, 0);
  asm volatile(
      "pushl %%ebp\n\t"
      "int %[keyboard]\n\t"
      "popl %%ebp"
      : "=@ccz"(none), "+a"(ax)
      : [keyboard] "i"(KeyboardInt)
      : "memory");
  return !none;
}

}  // namespace

void DosPlatform::takeOverInterrupts() {
  vectors_.takeOver(DivideErrorInt, quillet_divide_error_handler);
  vectors_.takeOver(ControlCInt, quillet_control_c_handler);
  vectors_.takeOver(CriticalErrorInt, quillet_critical_error_handler);
}

void DosPlatform::prepareConsole() {
  console_.prepare();
  vectors_.takeOver(BreakInt, quillet_break_handler);
}

DosError DosPlatform::open(const char* name, OpenAccess access, FileHandle& handle) {
  TextBuffer<MaxDosNameLength> cut;
  CutName(name, cut);
  Registers r;
  r.ax = HighLow(DosOpenFile, static_cast<uint8_t>(access));
  r.dx = Offset(cut.chars);
  if (const DosError error = FileCall(r)) return error;
  if (IsDevice(r.ax)) {
    Close(r.ax);
    return dos_error::FileNotFound;
  }
  handle = r.ax;
  remember(handle, cut);
  return dos_error::None;
}

DosError DosPlatform::create(const char* name, FileHandle& handle) {
  TextBuffer<MaxDosNameLength> cut;
  CutName(name, cut);
  Registers r;
  r.ax = HighLow(DosCreateFile, 0);
  r.cx = 0;  // a normal file
  r.dx = Offset(cut.chars);
  if (const DosError error = FileCall(r)) return error;
  handle = r.ax;
  remember(handle, cut);
  return dos_error::None;
}

DosError DosPlatform::read(FileHandle handle, uint8_t* buffer, uint16_t count, uint16_t& got) {
  got = 0;
  Registers r;
  r.ax = HighLow(DosReadFile, 0);
  r.bx = handle;
  r.cx = count;
  r.dx = Offset(buffer);
  if (const DosError error = FileCall(r)) return error;
  got = r.ax;
  return dos_error::None;
}

DosError DosPlatform::write(FileHandle handle, const uint8_t* bytes, uint16_t count,
                            uint16_t& written) {
  written = 0;
  if (count == 0) return dos_error::None;  // DosWriteFile would cut the file here
  Registers r;
  r.ax = HighLow(DosWriteFile, 0);
  r.bx = handle;
  r.cx = count;
  r.dx = Offset(bytes);
  if (const DosError error = FileCall(r)) return error;
  written = r.ax;
  return dos_error::None;
}

DosError DosPlatform::seekFromStart(FileHandle handle, uint32_t offset) {
  Registers r;
  r.ax = HighLow(DosSeekFile, 0);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  return FileCall(r);
}

DosError DosPlatform::close(FileHandle handle) {
  if (NamedHandle* named = find(handle)) named->used = false;
  return Close(handle);
}

bool DosPlatform::isSameFile(FileHandle handle, const char* name) {
  const NamedHandle* named = find(handle);
  if (named == nullptr) return false;
  TextBuffer<MaxDosNameLength> cut;
  CutName(name, cut);
  return NameTheSameFile(*this, named->name.view(), cut.view());
}

void DosPlatform::remember(FileHandle handle, const TextBuffer<MaxDosNameLength>& name) {
  NamedHandle* slot = find(handle);
  for (uint8_t i = 0; slot == nullptr && i < NamedHandles; ++i) {
    if (!names_[i].used) slot = &names_[i];
  }
  if (slot == nullptr) return;  // more files open than the Generator ever has
  slot->used = true;
  slot->handle = handle;
  slot->name = name;
}

DosPlatform::NamedHandle* DosPlatform::find(FileHandle handle) {
  for (NamedHandle& named : names_) {
    if (named.used && named.handle == handle) return &named;
  }
  return nullptr;
}

char DosPlatform::currentDrive() {
  Registers r;
  r.ax = HighLow(DosCurrentDrive, 0);
  CallInterrupt<DosInt>(r);
  return static_cast<char>('A' + r.al());
}

DosError DosPlatform::currentDirectory(char drive, char* buffer, size_t capacity) {
  constexpr DosError InvalidDrive = 15;
  if (drive < 'A' || drive > 'Z') return InvalidDrive;
  char directory[DirectoryBufferSize + 1] = {};
  Registers r;
  r.ax = HighLow(DosCurrentDirectory, 0);
  r.dx = static_cast<uint16_t>(drive - 'A' + 1);
  r.si = Offset(directory);
  if (const DosError error = FileCall(r)) return error;
  size_t length = 0;
  while (length < DirectoryBufferSize && directory[length] != '\0') ++length;
  if (length + 1 > capacity) return dos_error::PathNotFound;
  for (size_t i = 0; i < length; ++i) buffer[i] = directory[i];
  buffer[length] = '\0';
  return dos_error::None;
}

DosError DosPlatform::consoleWrite(const char* text, uint16_t length) {
  console_.write(text, length);
  return dos_error::None;
}

DosError DosPlatform::consoleLineEnd() {
  console_.write("\r\n", 2);
  return dos_error::None;
}

void DosPlatform::standardOutputChar(char c) {
  // DosDirectConsole reads a key when DL is FFh; the report is made of digits, letters and
  // punctuation only.
  Registers r;
  r.ax = HighLow(DosDirectConsole, 0);
  r.dx = static_cast<uint8_t>(c);
  CallInterrupt<DosInt>(r);
}

void DosPlatform::standardOutputLineEnd() {
  standardOutputChar('\r');
  standardOutputChar('\n');
}

bool DosPlatform::takeBreak() {
  if (!quillet_break_flag) return false;
  quillet_break_flag = 0;
  while (KeyWaiting()) {
    Registers r;
    r.ax = HighLow(KeyboardRead, 0);
    CallInterrupt<KeyboardInt>(r);
  }
  return true;
}

void DosPlatform::endProgram(uint8_t exitCode) {
  vectors_.restoreAll();
  // DosTerminate closes every file the program still has open.
  Registers r;
  r.ax = HighLow(DosTerminate, exitCode);
  CallInterrupt<DosInt>(r);
  __builtin_unreachable();
}

}  // namespace quillet::dos
