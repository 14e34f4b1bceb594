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
WriteWindows program_write_windows(const ScreenMemory& screen) {
  WriteWindows windows;
  windows.allow(screen.base(), screen.base() + screen.size() - 1);
  const uint32_t segment = physical(ProgramSegment, 0);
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

  void key_requested() override { take(Snapshot::Moment::KeyRequest); }
  void exiting() override { take(Snapshot::Moment::Exit); }

  // The INT instruction that asks is counted when it has run, after this.
  Counters now(uint64_t instructions_still_running) const {
    return {cpu_.instructions() + instructions_still_running, cpu_.traffic(), status_.reads(),
            status_.retrace_reads()};
  }

  std::vector<Snapshot> snapshots;

 private:
  void take(Snapshot::Moment moment) {
    const Counters counters = now(1);
    snapshots.push_back(Snapshot{moment, keys_.keys_taken(), screen_.page(), video_.cursor(),
                                 video_.cursor_shape(), counters - previous_});
    previous_ = counters;
  }

  const Cpu& cpu_;
  const ScreenMemory& screen_;
  const VideoBios& video_;
  const ColourStatusRegister& status_;
  const KeyScript& keys_;
  Counters previous_;
};

std::vector<uint8_t> program_segment_bytes(const Bus& bus) {
  std::vector<uint8_t> bytes(layout::SegmentSize);
  for (uint32_t offset = 0; offset < bytes.size(); ++offset)
    bytes[offset] = bus.read(physical(ProgramSegment, 0) + offset);
  return bytes;
}

}  // namespace

Machine::Machine(Settings settings) : settings_(std::move(settings)) {}

RunResult Machine::run(std::span<const uint8_t> program) const {
  const AdapterProfile& profile = profile_of(settings_.adapter);

  Bus bus;
  Ram ram(0, ConventionalMemory);
  bus.map_memory(0, ConventionalMemory, ram);
  ScreenMemory screen(physical(profile.screen_segment, 0), profile.screen_size);
  screen.fill_from(settings_.start_screen);
  bus.map_memory(screen.base(), screen.size(), screen);
  ColourStatusRegister status(profile.colour);
  ModeControlRegister mode_control;
  bus.map_input(ColourStatusPort, status);
  bus.map_output(CgaModeControlPort, mode_control);

  prepare_bios_data_area(bus, profile);
  load_com_program(bus, ProgramSegment, program, settings_.command_tail);

  RunState state;
  const WriteWindows writable = program_write_windows(screen);
  Cpu cpu(bus, writable, state);
  VideoBios video(profile, screen, bus, state, settings_.start_cursor);
  EquipmentList equipment(bus);
  KeyScript keys(settings_.keys);
  Console console(video);
  SnapshotRecorder recorder(cpu, screen, video, status, keys);
  DosServices dos(bus, keys, console, settings_.standard_output, state, recorder);
  cpu.connect(VideoVector, video);
  cpu.connect(EquipmentVector, equipment);
  cpu.connect(DosVector, dos);

  cpu.start(ProgramSegment, ProgramOffset, StartStackPointer);
  cpu.run(settings_.instruction_budget, settings_.timeout_seconds);

  RunResult result;
  result.stop = state.stop();
  result.fault = state.fault();
  result.fault_detail = state.detail();
  if (result.stop == Stop::Fault) {
    result.fault_cs = cpu.instruction_cs();
    result.fault_ip = cpu.instruction_ip();
  }
  result.exit_code = state.exit_code();
  result.screen_memory = screen.bytes();
  result.cursor = video.cursor();
  result.cursor_shape = video.cursor_shape();
  result.border = video.border();
  result.port_writes = bus.port_writes();
  result.standard_output = dos.captured_output();
  result.totals = recorder.now(0);
  result.snapshots = std::move(recorder.snapshots);
  result.keys_taken = keys.keys_taken();
  result.registers = cpu.registers();
  result.program_memory = program_segment_bytes(bus);
  return result;
}

}  // namespace quillet::pcsim
