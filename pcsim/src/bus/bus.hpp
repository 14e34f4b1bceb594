// The one seam between the processor and the devices: memory ranges and I/O
// ports are registered here, and every access goes through here.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "pcsim/machine_types.hpp"

namespace quillet::pcsim {

// A device that answers for a range of the 1 MiB address space.  Addresses are
// physical (20 bits); the device subtracts its own base.
class MemoryDevice {
 public:
  virtual ~MemoryDevice() = default;
  virtual uint8_t read(uint32_t address) const = 0;
  virtual void write(uint32_t address, uint8_t value) = 0;

  // Plain memory gives the bus its bytes: the PageSize bytes from the
  // page-aligned `address`, which the bus then reads or writes itself, without a
  // call per byte.  Nothing for a device that must see each access, or (for
  // writing) that has yet to give the page storage of its own; the bus asks
  // again after each write it hands to the device.
  virtual const uint8_t* readablePage(uint32_t /*address*/) const { return nullptr; }
  virtual uint8_t* writablePage(uint32_t /*address*/) { return nullptr; }
  // True when nothing but the bus changes the device's bytes, so that the bus
  // sees every change of code held in them (CodeWatch below).
  virtual bool changesOnlyThroughBus() const { return false; }
};

// Told of every write through the bus to a page it asked the bus to watch.
class CodeWatch {
 public:
  virtual ~CodeWatch() = default;
  virtual void written(uint32_t address) = 0;
};

// A device behind one or more I/O ports.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t in(uint16_t port) = 0;
  virtual void out(uint16_t port, uint8_t value) = 0;
};

class Bus {
 public:
  static constexpr uint32_t AddressSpace = 1u << 20;  // 20 address lines: wraps at 1 MiB
  static constexpr uint32_t PageSize = 4096;          // the granularity of the memory map

  // Both must be page-aligned; a later mapping replaces an earlier one.
  void mapMemory(uint32_t begin, uint32_t size, MemoryDevice& device);
  // A port can be readable, writable or both; any other port is refused.
  void mapInput(uint16_t port, PortDevice& device);
  void mapOutput(uint16_t port, PortDevice& device);
  // Every port without a device of its own, both ways: for a bare processor
  // whose program may use any port.
  void mapOtherPorts(PortDevice& device) { otherPorts_ = &device; }

  // Unmapped memory reads as FFh, like an empty socket, and ignores writes.
  uint8_t read(uint32_t address) const {
    address &= AddressSpace - 1;
    if (const uint8_t* plain = readable_[address / PageSize]) return plain[address % PageSize];
    return readDevice(address);
  }
  void write(uint32_t address, uint8_t value) {
    address &= AddressSpace - 1;
    const uint32_t page = address / PageSize;
    if (watched_[page]) watch_->written(address);
    if (uint8_t* plain = writable_[page])
      plain[address % PageSize] = value;
    else
      writeDevice(address, value);
  }
  uint16_t readWord(uint32_t address) const;
  void writeWord(uint32_t address, uint16_t value);
  // The byte at `address` in plain memory, for reading the bytes up to the end
  // of its page in place; nothing where a device answers.
  const uint8_t* readableBytes(uint32_t address) const {
    address &= AddressSpace - 1;
    const uint8_t* plain = readable_[address / PageSize];
    return plain ? plain + address % PageSize : nullptr;
  }
  // out.size() bytes from `address` on, wrapping at 1 MiB.
  void readBlock(uint32_t address, std::span<uint8_t> out) const;

  // False for a port no device answers.
  bool in(uint16_t port, uint8_t& value);
  bool out(uint16_t port, uint8_t value);
  // Every accepted OUT, in order.
  const std::vector<PortWrite>& portWrites() const { return portWrites_; }

  // From now on `watch` hears of every write to the page of `address`.  False,
  // and nothing watched, where the page's bytes may change behind the bus.
  bool watchPage(uint32_t address, CodeWatch& watch);

 private:
  static constexpr uint32_t Pages = AddressSpace / PageSize;

  uint8_t readDevice(uint32_t address) const;
  void writeDevice(uint32_t address, uint8_t value);

  std::array<MemoryDevice*, Pages> pages_{};
  std::array<const uint8_t*, Pages> readable_{};
  std::array<uint8_t*, Pages> writable_{};
  std::array<bool, Pages> watched_{};
  CodeWatch* watch_ = nullptr;
  std::map<uint16_t, PortDevice*> inputs_;
  std::map<uint16_t, PortDevice*> outputs_;
  PortDevice* otherPorts_ = nullptr;
  std::vector<PortWrite> portWrites_;
};

// Segment and offset as the 8086 forms a physical address.
inline uint32_t Physical(uint16_t segment, uint16_t offset) {
  return ((uint32_t{segment} << 4) + offset) & (Bus::AddressSpace - 1);
}

}  // namespace quillet::pcsim
