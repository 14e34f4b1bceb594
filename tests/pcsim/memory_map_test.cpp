// The bus's memory: RAM that reads as zeros until written and gets storage page
// by page, devices that still see every access, unmapped addresses as an empty
// socket; and the write windows at the edges of their pages.
#include <gtest/gtest.h>

#include <vector>

#include "bus/bus.hpp"
#include "bus/ram.hpp"
#include "bus/write_windows.hpp"

namespace quillet::pcsim {
namespace {

// A device that must see each access: it counts them.
class CountingDevice : public MemoryDevice {
 public:
  uint8_t read(uint32_t) const override {
    ++reads;
    return 0x5A;
  }
  void write(uint32_t, uint8_t value) override { last = value; }
  mutable int reads = 0;
  uint8_t last = 0;
};

TEST(MemoryMap, RamReadsZerosUntilWrittenAndKeepsEachByte) {
  Bus bus;
  Ram ram(0, 640 * 1024);
  bus.mapMemory(0, 640 * 1024, ram);
  EXPECT_EQ(bus.read(0x12345), 0);
  bus.write(0x12345, 0xAB);
  bus.writeWord(0x12FFF, 0xCDEF);  // across a page boundary: both pages written
  EXPECT_EQ(bus.read(0x12345), 0xAB);
  EXPECT_EQ(bus.read(0x12344), 0);
  EXPECT_EQ(bus.readWord(0x12FFF), 0xCDEF);
  EXPECT_EQ(bus.read(0x13001), 0);
  EXPECT_EQ(ram.read(0x12345), 0xAB);  // the device and the bus agree
}

TEST(MemoryMap, ABlockReadsRamDevicesAndTheEmptySocket) {
  Bus bus;
  Ram ram(0, 0x2000);
  CountingDevice device;
  bus.mapMemory(0, 0x2000, ram);
  bus.mapMemory(0x3000, 0x1000, device);
  bus.write(0x1FFF, 0x11);
  std::vector<uint8_t> block(0x2002);
  bus.readBlock(0x1FFF, block);  // RAM, unmapped 2000h-2FFFh, the device, unmapped 4000h
  EXPECT_EQ(block[0], 0x11);
  EXPECT_EQ(block[1], 0xFF);
  EXPECT_EQ(block[0x1000], 0xFF);
  EXPECT_EQ(block[0x1001], 0x5A);
  EXPECT_EQ(block[0x2001], 0xFF);
  EXPECT_EQ(device.reads, 0x1000);
  bus.write(0x3004, 0x77);
  EXPECT_EQ(device.last, 0x77);
}

TEST(MemoryMap, AnAddressWrapsAtOneMebibyte) {
  Bus bus;
  Ram ram(0, 0x1000);
  bus.mapMemory(0, 0x1000, ram);
  bus.write(Bus::AddressSpace + 5, 0x42);
  EXPECT_EQ(bus.read(5), 0x42);
}

struct WindowCase {
  uint32_t address;
  bool allowed;
};

TEST(WriteWindows, AllowExactlyTheirBytesWholePagesAndParts) {
  WriteWindows windows;
  windows.allow(0x10476, 0x10645);  // inside one page
  windows.allow(0x1FE00, 0x1FFFF);  // the end of a page
  windows.allow(0xB8000, 0xBBFFF);  // whole pages
  for (const WindowCase& c : std::vector<WindowCase>{{0x10475, false},
                                                     {0x10476, true},
                                                     {0x10645, true},
                                                     {0x10646, false},
                                                     {0x1FDFF, false},
                                                     {0x1FE00, true},
                                                     {0x1FFFF, true},
                                                     {0x20000, false},
                                                     {0xB7FFF, false},
                                                     {0xB8000, true},
                                                     {0xBA123, true},
                                                     {0xBBFFF, true},
                                                     {0xBC000, false},
                                                     {0x00000, false}})
    EXPECT_EQ(windows.allows(c.address), c.allowed) << std::hex << c.address;
}

}  // namespace
}  // namespace quillet::pcsim
