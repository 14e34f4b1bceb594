// The values of the emulated PC: its settings, why a run stops, what it counts,
// and the report of what a program left behind.  Every layer of the PC speaks in
// these, from the bus and the devices up to the front ends.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pcsim/keys.hpp"

namespace quillet::pcsim {

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int PageBytes = ScreenColumns * ScreenRows * 2;

// DOS loads the program at offset 100h of this segment: CS = DS = ES = SS.
inline constexpr uint16_t ProgramSegment = 0x1000;
inline constexpr uint16_t ProgramOffset = 0x100;
inline constexpr uint16_t StartStackPointer = 0xFFFE;

// The display adapter; it decides the screen segment and what the BIOS reports.
enum class Adapter {
  VgaColour,  // EGA information answers BH 0; screen at B800h, 16 KiB
  EgaMono,    // EGA information answers BH 1; screen at B000h, 4 KiB
  Ega,        // a colour EGA: EGA information answers BH 0; screen at B800h; 14-line cells
  Cga,        // no EGA BIOS; equipment video bits 2; screen at B800h
  Mda,        // no EGA BIOS; equipment video bits 3; screen at B000h
};

// Where DOS handle 1 leads.
enum class StandardOutput {
  Console,   // the console: the bytes appear on the screen at the cursor
  Captured,  // redirected: the bytes are collected in RunReport::standardOutput
  Closed,    // not open: every write to it fails with error 6
};

struct CursorPosition {
  uint8_t row = 0;
  uint8_t column = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

struct CursorShape {
  uint8_t startLine = 0;
  uint8_t endLine = 0;
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// Physical addresses, first to last, both included.
struct MemoryArea {
  uint32_t first = 0;
  uint32_t last = 0;
  friend bool operator==(const MemoryArea&, const MemoryArea&) = default;
};

// A generated file keeps its state in its data block and on its stack; besides
// those it writes only screen memory.
std::vector<MemoryArea> GeneratedFileAreas();
// The whole 640 KiB of conventional memory: room for any small .COM program.
std::vector<MemoryArea> ConventionalMemoryAreas();

// A file of the emulated drive.  Its name is the path from the root, as DOS keeps
// it: capitals, components of at most 8 and 3 characters, "\\" between them
// ("NOTES.TXT", "WORK\\NOTES.TXT").
struct DriveFile {
  std::string name;
  std::vector<uint8_t> bytes;
  bool readOnly = false;
  // Bytes another program appends the first time a handle is moved back to the
  // file's start: a text that grows while it is read twice.
  std::vector<uint8_t> appendedAtFirstRewind{};
  friend bool operator==(const DriveFile&, const DriveFile&) = default;
};

// A DOS call that fails on purpose: the call-th call (counted from 1) of INT 21h
// function `function` returns with the carry flag set and AX = error, and does
// nothing else.
struct DosFailure {
  uint8_t function = 0;
  unsigned call = 1;
  uint16_t error = 0;
};

// The one disk drive DOS offers: files and folders in memory.
struct DriveSettings {
  char letter = 'C';
  // The current directory, without the leading "\\": "" at the root.
  std::string currentDirectory;
  std::vector<DriveFile> files;
  // Folders, named like files ("WORK", "WORK\\TEXT"); a file's folder must be here.
  std::vector<std::string> directories;
  // The room left on the disk: a write past it stores what fits, as on a full disk.
  uint32_t freeBytes = UINT32_MAX;
  std::vector<DosFailure> failures;
};

// The printer behind DOS's standard printer handle, 4 (PRN).
struct PrinterSettings {
  // Writes to it that find it not ready (off line, out of paper) before it is
  // ready; each goes to the program's critical-error handler (INT 24h) as DOS
  // sends it, with the handler's answer done: ignore, retry, abort or fail
  // (error 83).  UINT32_MAX: never ready.
  uint32_t notReadyWrites = 0;
};

struct MachineSettings {
  Adapter adapter = Adapter::VgaColour;
  // The characters typed after the program's name, the separating blank included
  // (" /s"); DOS stores them at 81h with their count at 80h and a CR behind them.
  std::string commandTail;
  // The keys Machine::run types, one at each key request; a LiveMachine takes
  // its keys from LiveMachine::press instead.
  std::vector<Key> keys;
  StandardOutput standardOutput = StandardOutput::Console;
  // Where the cursor stands when the program starts: usually on the bottom row,
  // where the DOS prompt has scrolled it.
  CursorPosition startCursor{24, 0};
  // Screen memory at the start, from offset 0; the rest is blanks in 07h.
  std::vector<uint8_t> startScreen;
  // On an EGA or VGA, the glyphs block 0 of the character generator holds at the
  // start: 256 slots of 32 bytes, a glyph's rows first; the rest is 0.
  std::vector<uint8_t> startGlyphs;
  // Where the program may write besides screen memory, which is always writable;
  // any other write is a ForbiddenWrite fault.
  std::vector<MemoryArea> writableAreas = GeneratedFileAreas();
  // The first segment past the memory DOS gives programs (PSP offset 2): 640 KiB
  // by default; lower for a PC with less free memory.  DOS's memory services
  // (INT 21h 48h, 49h, 4Ah) hand out the memory from the program segment up to
  // it, and the program owns all of it at the start; what an EXE program owns
  // it may write besides writableAreas.
  uint16_t memoryEnd = 0xA000;
  // Both limits count afresh for every stretch the processor runs: from the start
  // to the first stop, and from each key to the next stop.
  uint64_t instructionBudget = 50'000'000;
  unsigned timeoutSeconds = 60;
  // The screen at every key request and at the exit, in RunReport::snapshots; a
  // long live session can do without.
  bool recordSnapshots = true;
  DriveSettings drive;
  PrinterSettings printer;
  // Ctrl-Break is pressed right after the n-th INT 21h call (counted from 1): the
  // BIOS puts the 0000h key into its buffer and calls INT 1Bh through its vector.
  std::optional<unsigned> breakAfterDosCall;
};

enum class Stop {
  Exited,         // INT 21h function 4Ch
  WaitingForKey,  // the program asks for a key and none is there: a scripted run's normal end
  Fault,          // the program did something this PC does not offer
};

enum class Fault {
  None,
  UnsupportedInterrupt,  // an INT whose vector has no service here
  UnsupportedFunction,   // a function or subfunction outside the services offered
  Not8086Instruction,    // an instruction of a later processor, or no 8086 instruction
  ForbiddenWrite,        // a write outside screen memory, the data block and the stack
  ForbiddenPortRead,     // IN from a port other than 3DAh
  ForbiddenPortWrite,    // OUT to a port other than 3D8h
  CpuException,          // divide error and the like
  InstructionBudget,     // MachineSettings::instructionBudget instructions ran
  Timeout,               // MachineSettings::timeoutSeconds passed
  EndlessLoop,           // a jump to itself
  RanIntoZeros,          // execution reached two zero bytes
  Halted,                // HLT: no interrupt ever comes to wake the processor
};

std::string_view NameOf(Adapter adapter);
// The adapters as command lines name them: "vga", "ega", "ega-mono", "cga", "mda".
std::optional<Adapter> AdapterNamed(std::string_view name);
std::string_view CommandLineName(Adapter adapter);
// A monochrome adapter: its attributes mean normal, intense, reverse and underline.
bool IsMonochrome(Adapter adapter);
// The scan lines of a character in the text mode the adapter starts in: 16 on the
// VGA, 14 on the EGA in colour or monochrome (its BIOS data area says so), 0 for the CGA's and
// MDA's fixed fonts, which no program changes.
int CharacterHeight(Adapter adapter);
std::string_view NameOf(Stop stop);
std::string_view NameOf(Fault fault);
std::ostream& operator<<(std::ostream& out, Adapter adapter);
std::ostream& operator<<(std::ostream& out, Stop stop);
std::ostream& operator<<(std::ostream& out, Fault fault);

// Memory bytes the processor moved: the 8088's bus cycles, the cost on the real
// machine.  The services' own work is not counted; their INT instruction is.
struct BusTraffic {
  uint64_t fetched = 0;  // instruction bytes
  uint64_t read = 0;     // data read, stack pops included
  uint64_t written = 0;  // data written, stack pushes included
  uint64_t total() const { return fetched + read + written; }
  friend BusTraffic operator-(const BusTraffic& a, const BusTraffic& b) {
    return {a.fetched - b.fetched, a.read - b.read, a.written - b.written};
  }
  friend bool operator==(const BusTraffic&, const BusTraffic&) = default;
};

struct Counters {
  uint64_t instructions = 0;  // a REP string instruction counts as one
  BusTraffic bus;
  uint64_t statusReads = 0;   // reads of port 3DAh
  uint64_t retraceReads = 0;  // of those, the ones that saw the retrace bit set
  friend Counters operator-(const Counters& a, const Counters& b) {
    return {a.instructions - b.instructions, a.bus - b.bus, a.statusReads - b.statusReads,
            a.retraceReads - b.retraceReads};
  }
};

struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Display page 0: 25 rows of 80 cells, character then attribute.
struct Page {
  std::array<uint8_t, PageBytes> bytes{};
  Cell cell(int row, int column) const;
  // The row's 80 character codes, unchanged (code page 437).
  std::string rowText(int row) const;
};

// The screen as the program left it when it asked for a key or ended.
struct Snapshot {
  enum class Moment { KeyRequest, Exit };
  Moment moment = Moment::KeyRequest;
  size_t keysTaken = 0;  // keys handed out before this moment
  Page page;
  CursorPosition cursor;
  CursorShape cursorShape;
  Counters sincePrevious;  // since the previous snapshot, or the start
  // Block 0 of the EGA's or VGA's character generator (256 slots of 32 bytes)
  // once the program has changed it from MachineSettings::startGlyphs; empty
  // while it holds those.
  std::vector<uint8_t> glyphs;
};

struct PortWrite {
  uint16_t port = 0;
  uint8_t value = 0;
  friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

struct CpuRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0;
  uint16_t cs = 0, ds = 0, es = 0, ss = 0, ip = 0, flags = 0;

  uint8_t al() const { return ax & 0xFF; }
  uint8_t ah() const { return ax >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
  void setAl(uint8_t v) { ax = (ax & 0xFF00) | v; }
  void setAh(uint8_t v) { ax = (ax & 0x00FF) | (v << 8); }
  void setBl(uint8_t v) { bx = (bx & 0xFF00) | v; }
  void setBh(uint8_t v) { bx = (bx & 0x00FF) | (v << 8); }
  void setCl(uint8_t v) { cx = (cx & 0xFF00) | v; }
  void setCh(uint8_t v) { cx = (cx & 0x00FF) | (v << 8); }
  void setDl(uint8_t v) { dx = (dx & 0xFF00) | v; }
  void setDh(uint8_t v) { dx = (dx & 0x00FF) | (v << 8); }
  bool carry() const { return flags & 1; }
  void setCarry(bool on) { flags = on ? (flags | 1) : (flags & ~1); }
};

struct RunReport {
  Stop stop = Stop::Fault;
  Fault fault = Fault::None;
  std::string faultDetail;  // what exactly was refused, for people
  uint16_t faultCs = 0;     // the instruction that caused the fault
  uint16_t faultIp = 0;
  uint8_t exitCode = 0;  // valid when stop is Exited

  // On an EGA or VGA, block 0 of the character generator at the end: 256 slots
  // of 32 bytes; and whether its registers were left mapping text memory.
  std::vector<uint8_t> glyphs;
  bool textAddressing = true;

  // The whole screen buffer: 16 KiB on a colour adapter, 4 KiB on a monochrome one.
  std::vector<uint8_t> screenMemory;
  CursorPosition cursor;
  CursorShape cursorShape;
  std::optional<uint8_t> border;  // the last colour set with INT 10h function 0Bh
  // On an EGA or VGA: whether bit 7 of an attribute blinks (true) or selects a
  // bright background (false), as INT 10h AX=1003h left the attribute controller;
  // it blinks until a program switches it.  Empty on a CGA or MDA, whose blinking
  // follows the mode-control register (portWrites).
  std::optional<bool> attributeBlinking;
  std::vector<PortWrite> portWrites;
  std::string standardOutput;  // the bytes written to a captured handle 1
  Counters totals;
  std::vector<Snapshot> snapshots;
  size_t keysTaken = 0;
  CpuRegisters registers;              // at the end of the run
  std::vector<uint8_t> programMemory;  // the 64 KiB of the program segment at the end
  std::vector<DriveFile> driveFiles;   // the drive's files at the end, by name
  std::string printed;                 // the bytes the printer took
  unsigned criticalErrors = 0;         // the calls of the program's INT 24h handler
  // The file named so on the drive at the end, or nothing.
  const DriveFile* driveFile(std::string_view name) const;

  Page page() const;
  Cell cell(int row, int column) const { return page().cell(row, column); }
  std::string rowText(int row) const { return page().rowText(row); }
};

}  // namespace quillet::pcsim
