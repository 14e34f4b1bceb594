// Puts one PC together for a run: memory and devices on the bus, the services on
// their interrupt vectors, the program loaded, and the report gathered at the end.
#include "pcsim/machine.hpp"

#include "bios/bios_data_area.hpp"
#include "bus/bus.hpp"
#include "bus/ram.hpp"
#include "bus/write_windows.hpp"
#include "common/file_layout.hpp"
#include "cpu/cpu.hpp"
#include "dos/console.hpp"
#include "dos/dos_services.hpp"
#include "dos/key_script.hpp"
#include "dos/program_loader.hpp"
#include "run_state.hpp"
#include "video/adapter_profile.hpp"
#include "video/crt_ports.hpp"
#include "video/screen_memory.hpp"
#include "video/video_bios.hpp"

namespace quillet::pcsim {
namespace {

constexpr uint32_t ConventionalMemory = 640 * 1024;
constexpr uint8_t VideoVector = 0x10;
constexpr uint8_t EquipmentVector = 0x11;
constexpr uint8_t DosVector = 0x21;

// A generated file keeps its state in its data block and on its stack; besides
// those it writes only screen memory.
WriteWindows ProgramWriteWindows(const ScreenMemory& screen) {
  WriteWindows windows;
  windows.allow(screen.base(), screen.base() + screen.size() - 1);
  const uint32_t segment = Physical(ProgramSegment, 0);
  windows.allow(segment + layout::LoadAddress + layout::DataBlockOffset,
                segment + layout::LoadAddress + layout::TemplateSize - 1);
  windows.allow(segment + layout::SegmentSize - layout::ViewerStackRoom,
                segment + layout::SegmentSize - 1);
  return windows;
}

// Takes the screen and the counters each time DOS is asked for a new key and
// when the program ends.
class SnapshotRecorder : public DosEvents {
 public:
  SnapshotRecorder(const Cpu& cpu, const ScreenMemory& screen, const VideoBios& video,
                   const ColourStatusRegister& status, const KeyScript& keys)
      : cpu_(cpu), screen_(screen), video_(video), status_(status), keys_(keys) {}

  void keyRequested() override { take(Snapshot::Moment::KeyRequest); }
  void exiting() override { take(Snapshot::Moment::Exit); }

  // The INT instruction that asks is counted when it has run, after this.
  Counters now(uint64_t instructionsStillRunning) const {
    return {cpu_.instructions() + instructionsStillRunning, cpu_.traffic(), status_.reads(),
            status_.retraceReads()};
  }

  std::vector<Snapshot> snapshots;

 private:
  void take(Snapshot::Moment moment) {
    const Counters counters = now(1);
    snapshots.push_back(Snapshot{moment, keys_.keysTaken(), screen_.page(), video_.cursor(),
                                 video_.cursorShape(), counters - previous_});
    previous_ = counters;
  }

  const Cpu& cpu_;
  const ScreenMemory& screen_;
  const VideoBios& video_;
  const ColourStatusRegister& status_;
  const KeyScript& keys_;
  Counters previous_;
};

std::vector<uint8_t> ProgramSegmentBytes(const Bus& bus) {
  std::vector<uint8_t> bytes(layout::SegmentSize);
  for (uint32_t offset = 0; offset < bytes.size(); ++offset)
    bytes[offset] = bus.read(Physical(ProgramSegment, 0) + offset);
  return bytes;
}

}  // namespace

Machine::Machine(MachineSettings settings) : settings_(std::move(settings)) {}

RunReport Machine::run(std::span<const uint8_t> program) const {
  const AdapterProfile& profile = ProfileOf(settings_.adapter);

  Bus bus;
  Ram ram(0, ConventionalMemory);
  bus.mapMemory(0, ConventionalMemory, ram);
  ScreenMemory screen(Physical(profile.screenSegment, 0), profile.screenSize);
  screen.fillFrom(settings_.startScreen);
  bus.mapMemory(screen.base(), screen.size(), screen);
  ColourStatusRegister status(profile.colour);
  ModeControlRegister modeControl;
  bus.mapInput(ColourStatusPort, status);
  bus.mapOutput(CgaModeControlPort, modeControl);

  PrepareBiosDataArea(bus, profile);
  LoadComProgram(bus, ProgramSegment, program, settings_.commandTail);

  RunState state;
  const WriteWindows writable = ProgramWriteWindows(screen);
  Cpu cpu(bus, writable, state);
  VideoBios video(profile, screen, bus, state, settings_.startCursor);
  EquipmentList equipment(bus);
  KeyScript keys(settings_.keys);
  Console console(video);
  SnapshotRecorder recorder(cpu, screen, video, status, keys);
  DosServices dos(bus, keys, console, settings_.standardOutput, state, recorder);
  cpu.connect(VideoVector, video);
  cpu.connect(EquipmentVector, equipment);
  cpu.connect(DosVector, dos);

  cpu.start(ProgramSegment, ProgramOffset, StartStackPointer);
  cpu.run(settings_.instructionBudget, settings_.timeoutSeconds);

  RunReport result;
  result.stop = state.stop();
  result.fault = state.fault();
  result.faultDetail = state.detail();
  if (result.stop == Stop::Fault) {
    result.faultCs = cpu.instructionCs();
    result.faultIp = cpu.instructionIp();
  }
  result.exitCode = state.exitCode();
  result.screenMemory = screen.bytes();
  result.cursor = video.cursor();
  result.cursorShape = video.cursorShape();
  result.border = video.border();
  result.attributeBlinking = video.attributeBlinking();
  result.portWrites = bus.portWrites();
  result.standardOutput = dos.capturedOutput();
  result.totals = recorder.now(0);
  result.snapshots = std::move(recorder.snapshots);
  result.keysTaken = keys.keysTaken();
  result.registers = cpu.registers();
  result.programMemory = ProgramSegmentBytes(bus);
  return result;
}

}  // namespace quillet::pcsim
