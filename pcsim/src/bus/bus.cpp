/*
 * Routes memory and port accesses to the devices mapped for them. Mapping caches each page's plain
 * byte pointers, so reads and writes of plain memory skip the device; a page without a pointer
 * goes through readDevice or writeDevice. Ports are looked up one by one, with otherPorts_ as the
 * fallback.
 */
#include "bus/bus.hpp"

#include <algorithm>
#include <stdexcept>

namespace quillet::pcsim {

void Bus::mapMemory(uint32_t begin, uint32_t size, MemoryDevice& device) {
  if (begin % PageSize != 0 || size % PageSize != 0 || begin + size > AddressSpace)
    throw std::logic_error("memory range not on page boundaries");
  for (uint32_t page = begin / PageSize; page < (begin + size) / PageSize; ++page) {
    pages_[page] = &device;
    readable_[page] = device.readablePage(page * PageSize);
    writable_[page] = device.writablePage(page * PageSize);
    // A new mapping drops the page's watch; it must be asked for again.
    watched_[page] = false;
  }
}

bool Bus::watchPage(uint32_t address, CodeWatch& watch) {
  const uint32_t page = (address & (AddressSpace - 1)) / PageSize;
  const MemoryDevice* device = pages_[page];
  // One watcher serves the whole bus, so a second, different one is refused.
  if (!device || !device->changesOnlyThroughBus() || (watch_ && watch_ != &watch)) return false;
  watch_ = &watch;
  watched_[page] = true;
  return true;
}

void Bus::mapInput(uint16_t port, PortDevice& device) {
  inputs_[port] = &device;
}
void Bus::mapOutput(uint16_t port, PortDevice& device) {
  outputs_[port] = &device;
}

uint8_t Bus::readDevice(uint32_t address) const {
  const MemoryDevice* device = pages_[address / PageSize];
  return device ? device->read(address) : 0xFF;
}

void Bus::writeDevice(uint32_t address, uint8_t value) {
  const uint32_t page = address / PageSize;
  MemoryDevice* device = pages_[page];
  if (!device) return;
  // A fresh Ram page reads from shared zeros; with the old pointers kept, reads would go on seeing
  // them.
  device->write(address, value);
  // The write may have given the page storage of its own.
  readable_[page] = device->readablePage(page * PageSize);
  writable_[page] = device->writablePage(page * PageSize);
}

void Bus::readBlock(uint32_t address, std::span<uint8_t> out) const {
  size_t done = 0;
  while (done < out.size()) {
    const uint32_t at = (address + static_cast<uint32_t>(done)) & (AddressSpace - 1);
    // A plain pointer holds for one page only: 6 bytes from 1FFEh are copied as 2, then 4.
    const size_t run = std::min<size_t>(PageSize - at % PageSize, out.size() - done);
    if (const uint8_t* plain = readableBytes(at)) {
      std::copy_n(plain, run, out.begin() + static_cast<ptrdiff_t>(done));
    } else {
      for (size_t i = 0; i < run; ++i) out[done + i] = readDevice(at + static_cast<uint32_t>(i));
    }
    done += run;
  }
}

uint16_t Bus::readWord(uint32_t address) const {
  // The second read wraps too: a word at FFFFFh takes its high byte from address 0.
  return read(address) | (read(address + 1) << 8);
}

void Bus::writeWord(uint32_t address, uint16_t value) {
  write(address, value & 0xFF);
  write(address + 1, value >> 8);
}

bool Bus::in(uint16_t port, uint8_t& value) {
  auto found = inputs_.find(port);
  PortDevice* device = found != inputs_.end() ? found->second : otherPorts_;
  if (!device) return false;
  value = device->in(port);
  return true;
}

bool Bus::out(uint16_t port, uint8_t value) {
  auto found = outputs_.find(port);
  PortDevice* device = found != outputs_.end() ? found->second : otherPorts_;
  if (!device) return false;
  // Recorded before the device acts; a refused port leaves no entry.
  portWrites_.push_back({port, value});
  device->out(port, value);
  return true;
}

}  // namespace quillet::pcsim
