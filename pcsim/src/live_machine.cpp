// Puts one PC together: memory and devices on the bus, the services on their
// interrupt vectors, the program loaded; then runs it stretch by stretch, from
// stop to stop.
#include "pcsim/live_machine.hpp"

#include <algorithm>
#include <exception>
#include <new>

#include "bios/adapter_profile.hpp"
#include "bios/bios_data_area.hpp"
#include "bios/keyboard_bios.hpp"
#include "bus/bus.hpp"
#include "bus/ram.hpp"
#include "bus/write_windows.hpp"
#include "common/file_layout.hpp"
#include "cpu/cpu.hpp"
#include "dos/console.hpp"
#include "dos/dos_services.hpp"
#include "dos/key_script.hpp"
#include "dos/memory_blocks.hpp"
#include "dos/program_loader.hpp"
#include "font_loader/carried_font.hpp"
#include "run_state.hpp"
#include "video/character_generator.hpp"
#include "video/crt_ports.hpp"
#include "video/screen_memory.hpp"
#include "video/video_bios.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint32_t ConventionalMemory = 640 * 1024;
constexpr uint8_t VideoVector = 0x10;
constexpr uint8_t EquipmentVector = 0x11;
constexpr uint8_t KeyboardVector = 0x16;
constexpr uint8_t BreakVector = 0x1B;
constexpr uint8_t DosVector = 0x21;

WriteWindows ProgramWriteWindows(const ScreenMemory& screen, const std::vector<MemoryArea>& areas) {
  WriteWindows windows;
  // Both ends of a window are included, hence the - 1. The screen is writable whatever areas the
  // settings name.
  windows.allow(screen.base(), screen.base() + screen.size() - 1);
  for (const MemoryArea& area : areas) windows.allow(area.first, area.last);
  return windows;
}

// Takes the screen and the counters each time DOS is asked for a new key and
// when the program ends.
class SnapshotRecorder : public DosEvents {
 public:
  SnapshotRecorder(bool recording, const Cpu& cpu, const ScreenMemory& screen,
                   const VideoBios& video, const ColourStatusRegister& status,
                   const KeyScript& keys, const CharacterGenerator* generator)
      : recording_(recording),
        generator_(generator),
        cpu_(cpu),
        screen_(screen),
        video_(video),
        status_(status),
        keys_(keys) {}

  void keyRequested() override { take(Snapshot::Moment::KeyRequest); }
  void exiting() override { take(Snapshot::Moment::Exit); }
  // While breakAfter_ is empty it equals no number, so no break is ever pressed. Otherwise the
  // break comes when the count reported is exactly the one asked for.
  void dosCallDone(unsigned calls) override {
    if (breakAfter_ == calls) pressCtrlBreak();
  }

  // Ctrl-Break, as the BIOS keyboard handler takes it: the 0000h key into its
  // buffer, then INT 1Bh through the vector, where a program hooks it.  DOS's own
  // handler is not modelled: with the vector unset nothing more happens.
  void breakAfter(std::optional<unsigned> calls, Cpu& cpu, KeyboardBios& keyboard, Bus& bus) {
    breakAfter_ = calls;
    cpuToInterrupt_ = &cpu;
    keyboard_ = &keyboard;
    bus_ = &bus;
  }

  // The INT instruction that asks is counted when it has run, after this.
  Counters now(uint64_t instructionsStillRunning) const {
    return {cpu_.instructions() + instructionsStillRunning, cpu_.traffic(), status_.reads(),
            status_.retraceReads()};
  }

  std::vector<Snapshot> snapshots;

 private:
  // Snapshots hold the counters' growth since the previous moment, not their totals.
  void take(Snapshot::Moment moment) {
    // The INT that led here is not counted yet, so 1 is added: after 99 finished instructions the
    // snapshot reckons with 100.
    const Counters counters = now(1);
    if (recording_) {
      snapshots.push_back(Snapshot{moment,
                                   keys_.keysTaken(),
                                   screen_.page(),
                                   video_.cursor(),
                                   video_.cursorShape(),
                                   counters - previous_,
                                   {}});
      // Glyphs stay empty unless the adapter has a generator and the program changed its font, so
      // empty glyphs mean nothing new to show.
      if (generator_ && generator_->changed()) snapshots.back().glyphs = generator_->glyphs();
    }
    previous_ = counters;
  }

  void pressCtrlBreak() {
    keyboard_->store(KeyboardBios::CtrlBreakKey);
    // The vector is two words, offset and segment, at 6Ch and 6Eh. Either one being nonzero counts
    // as hooked, since a handler may well sit at offset 0.
    if (bus_->readWord(BreakVector * 4u) != 0 || bus_->readWord(BreakVector * 4u + 2) != 0)
      cpuToInterrupt_->raiseHardwareInterrupt(BreakVector);
  }

  std::optional<unsigned> breakAfter_;
  // These three are null until breakAfter() sets them together with the count, and
  // pressCtrlBreak() uses them without a test.
  Cpu* cpuToInterrupt_ = nullptr;
  KeyboardBios* keyboard_ = nullptr;
  Bus* bus_ = nullptr;
  bool recording_;
  const CharacterGenerator* generator_;
  const Cpu& cpu_;
  const ScreenMemory& screen_;
  const VideoBios& video_;
  const ColourStatusRegister& status_;
  const KeyScript& keys_;
  Counters previous_;
};

std::vector<uint8_t> ProgramSegmentBytes(const Bus& bus) {
  std::vector<uint8_t> bytes(layout::SegmentSize);
  bus.readBlock(Physical(ProgramSegment, 0), bytes);
  return bytes;
}

}  // namespace

// INT E4h, the end of DOS's critical-error stub, back into the DOS call.
class CriticalErrorReturn : public InterruptService {
 public:
  explicit CriticalErrorReturn(DosServices& dos) : dos_(dos) {}
  void handle(CpuRegisters& registers) override { dos_.criticalErrorAnswered(registers); }

 private:
  DosServices& dos_;
};

// Declared in the order they depend on each other.
struct LiveMachine::Parts {
  // Members are built in the order of their declarations below, whatever the order of this list:
  // the settings come first because the profile, the screen and the write windows are derived from
  // them. The body then maps the devices and connects the services, which needs all of them to
  // exist.
  explicit Parts(const MachineSettings& given)
      : settings(given),
        profile(ProfileOf(settings.adapter)),
        ram(0, ConventionalMemory),
        screen(Physical(profile.screenSegment, 0), profile.screenSize),
        status(profile.colour),
        writable(ProgramWriteWindows(screen, settings.writableAreas)),
        cpu(bus, writable, state),
        generator(!profile.colour, settings.startGlyphs),
        video(profile, screen, bus, state, settings.startCursor,
              profile.egaBios ? &generator : nullptr),
        equipment(bus),
        keyboard(state),
        console(video),
        recorder(settings.recordSnapshots, cpu, screen, video, status, keys,
                 profile.egaBios ? &generator : nullptr),
        memory(ProgramSegment, settings.memoryEnd),
        dos(bus, keys, console, settings.standardOutput, settings.drive, settings.printer, state,
            recorder, memory),
        criticalErrorReturn(dos) {
    bus.mapMemory(0, ConventionalMemory, ram);
    screen.fillFrom(settings.startScreen);
    bus.mapMemory(screen.base(), screen.size(), screen);
    bus.mapInput(ColourStatusPort, status);
    bus.mapOutput(CgaModeControlPort, modeControl);
    // The generator is built for every adapter, but its window and ports are mapped only where
    // there is an EGA BIOS. The same test decides whether the video BIOS and the recorder get a
    // pointer to it or null. The ports are index and data of the sequencer (3C4h, 3C5h) and of the
    // graphics controller (3CEh, 3CFh).
    if (profile.egaBios) {
      bus.mapMemory(CharacterGenerator::WindowBase, CharacterGenerator::WindowSize, generator);
      for (uint16_t port : {0x3C4, 0x3C5, 0x3CE, 0x3CF}) bus.mapOutput(port, generator);
    }
    // The BIOS data area lies in conventional memory at 0040:0000, so the RAM must already be on
    // the bus.
    PrepareBiosDataArea(bus, profile);
    // From here on these interrupts are answered by the service objects.
    cpu.connect(VideoVector, video);
    cpu.connect(EquipmentVector, equipment);
    cpu.connect(KeyboardVector, keyboard);
    cpu.connect(DosVector, dos);
    cpu.connect(DosServices::CriticalErrorReturnVector, criticalErrorReturn);
    // The recorder keeps the addresses of its neighbours, one reason why Parts must stay where it
    // was built; LiveMachine holds it by pointer, so moving the machine leaves it in place.
    recorder.breakAfter(settings.breakAfterDosCall, cpu, keyboard, bus);
  }

  // Runs the processor until the next stop, both for the first stretch and after each key, with
  // the same two limits passed each time.
  void runOn() { cpu.run(settings.instructionBudget, settings.timeoutSeconds); }

  const MachineSettings settings;  // a copy: the machine may move, the parts stay
  const AdapterProfile& profile;
  Bus bus;
  Ram ram;
  ScreenMemory screen;
  ColourStatusRegister status;
  ModeControlRegister modeControl;
  RunState state;
  WriteWindows writable;
  Cpu cpu;
  CharacterGenerator generator;
  VideoBios video;
  EquipmentList equipment;
  KeyboardBios keyboard;
  KeyScript keys;
  Console console;
  SnapshotRecorder recorder;
  MemoryBlocks memory;
  DosServices dos;
  CriticalErrorReturn criticalErrorReturn;
};

// Only keeps the settings. The PC itself is built by start(), which can therefore be called again
// for another program.
LiveMachine::LiveMachine(MachineSettings settings) noexcept : settings_(std::move(settings)) {}

// Defined here, where Parts is a complete type, as the owning pointer needs to destroy it.
LiveMachine::~LiveMachine() = default;
LiveMachine::LiveMachine(LiveMachine&&) noexcept = default;
LiveMachine& LiveMachine::operator=(LiveMachine&&) noexcept = default;

namespace {

// A generated file that carries its font moves itself and keeps the font it
// replaces: it writes all of its segment, the one after it and DOS's stack.
bool CarriesFontLoader(std::span<const uint8_t> program) {
  return font_loader::FindCarriedFont(program).has_value();
}

}  // namespace

// Drops any earlier PC, builds a new one, loads the program and runs it to its first stop. True
// means only that the PC was built and ran: a program that faulted also gives true, and stop() and
// fault() tell how it went. On false no PC is left and error holds the reason.
bool LiveMachine::start(std::span<const uint8_t> program, std::string& error) noexcept {
  parts_.reset();
  try {
    MachineSettings settings = settings_;
    // Widens the areas only while the settings still ask for those of a generated file; areas
    // chosen otherwise are left as given. The new ones are two whole segments from the program's
    // on, and 700h to 7FFh, which is DOS's return code and stack.
    if (settings.writableAreas == GeneratedFileAreas() && CarriesFontLoader(program)) {
      const uint32_t segment = uint32_t{ProgramSegment} << 4;
      const uint32_t dos = uint32_t{DosReturnSegment} << 4;
      settings.writableAreas = {{segment, segment + 2 * layout::SegmentSize - 1},
                                {dos, dos + DosReturnStackTop - 1}};
    }
    auto parts = std::make_unique<Parts>(settings);
    const ProgramStart start = LoadProgram(parts->bus, ProgramSegment, program,
                                           settings_.commandTail, settings_.memoryEnd);
    // The last argument is the PSP's segment, which for an EXE differs from the CS it starts with.
    parts->cpu.start(start.cs, start.ip, start.ss, start.sp, ProgramSegment);
    // An EXE may write to whatever memory it owns, a .COM program only to the areas set above.
    // This must come before the run, as an EXE may write to its data at once.
    if (start.exe) parts->memory.tellOwnedTo(parts->writable);
    // Handed over only after a successful load, so an exception before this point never leaves a
    // half-built PC behind.
    parts_ = std::move(parts);
    parts_->runOn();
    return true;
  } catch (const std::exception& failure) {
    error = failure.what();
  } catch (...) {
    error = "the emulated PC could not be built";
  }
  // Reached only after an exception, which may also have come out of the run, when parts_ was
  // already set.
  parts_.reset();
  return false;
}

// Gives the key to the read the program is waiting in and runs on to the next stop. False means
// that no key was awaited and the key is not kept; true says nothing about how the stretch ended.
bool LiveMachine::press(Key key) noexcept {
  if (!waitingForKey()) return false;
  try {
    // The key must be in the script before nextByte() is dereferenced. Its first byte goes into AL
    // as the answer to the waiting DOS call, and the state must leave its stop before the
    // processor runs on.
    parts_->keys.append(key);
    // The read that waits began a new key, so the key's first byte is there.
    parts_->cpu.setAl(*parts_->keys.nextByte());
    parts_->state.resume();
    parts_->runOn();
  } catch (const std::bad_alloc&) {
    // Made a fault of the emulated PC, so that what it did until then can still be read.
    parts_->state.fail(Fault::Halted, "the emulated PC ran out of host memory");
  }
  return true;
}

// Without a PC this gives Stop::Fault while fault() gives Fault::None; the pair tells a start that
// failed from a program that faulted.
Stop LiveMachine::stop() const noexcept {
  return parts_ ? parts_->state.stop() : Stop::Fault;
}
Fault LiveMachine::fault() const noexcept {
  return parts_ ? parts_->state.fault() : Fault::None;
}
std::string LiveMachine::faultDetail() const noexcept {
  return parts_ ? parts_->state.detail() : std::string();
}
uint8_t LiveMachine::exitCode() const noexcept {
  return parts_ ? parts_->state.exitCode() : 0;
}
size_t LiveMachine::keysTaken() const noexcept {
  return parts_ ? parts_->keys.keysTaken() : 0;
}

Page LiveMachine::page() const noexcept {
  return parts_ ? parts_->screen.page() : Page{};
}
CursorPosition LiveMachine::cursor() const noexcept {
  return parts_ ? parts_->video.cursor() : CursorPosition{};
}
CursorShape LiveMachine::cursorShape() const noexcept {
  return parts_ ? parts_->video.cursorShape() : CursorShape{};
}
Counters LiveMachine::counters() const noexcept {
  // Adds 0 where a snapshot adds 1, as no INT is in progress between stretches.
  return parts_ ? parts_->recorder.now(0) : Counters{};
}

// Empty without a PC, without an EGA BIOS and while the font is unchanged. report() differs: with
// an EGA BIOS it gives the glyphs even when unchanged.
std::vector<uint8_t> LiveMachine::glyphs() const noexcept {
  if (!parts_ || !parts_->profile.egaBios || !parts_->generator.changed()) return {};
  return parts_->generator.glyphs();
}

// Gathers the present state without altering the PC, so it can be called at any stop and the run
// continued afterwards. Without a PC the report keeps its default values.
RunReport LiveMachine::report() const noexcept {
  RunReport result;
  if (!parts_) return result;
  const Parts& p = *parts_;
  result.stop = p.state.stop();
  result.fault = p.state.fault();
  result.faultDetail = p.state.detail();
  // The address of the instruction is filled in only for a fault; after other stops both fields
  // keep their defaults.
  if (result.stop == Stop::Fault) {
    result.faultCs = p.cpu.instructionCs();
    result.faultIp = p.cpu.instructionIp();
  }
  result.exitCode = p.state.exitCode();
  result.screenMemory = p.screen.bytes();
  result.cursor = p.video.cursor();
  result.cursorShape = p.video.cursorShape();
  result.border = p.video.border();
  result.attributeBlinking = p.video.attributeBlinking();
  result.portWrites = p.bus.portWrites();
  result.standardOutput = p.dos.capturedOutput();
  result.totals = p.recorder.now(0);
  result.snapshots = p.recorder.snapshots;
  result.keysTaken = p.keys.keysTaken();
  result.registers = p.cpu.registers();
  result.programMemory = ProgramSegmentBytes(p.bus);
  result.driveFiles = p.dos.drive().files();
  result.printed = p.dos.printed();
  result.criticalErrors = p.dos.criticalErrors();
  if (p.profile.egaBios) {
    result.glyphs = p.generator.glyphs();
    result.textAddressing = p.generator.textAddressing();
  }
  return result;
}

}  // namespace quillet::pcsim
