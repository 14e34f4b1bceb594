// The names DOS keeps for its devices, refused as output names: the table that
// every Generator (quilgen, quillet, QUILGEN.COM) holds its rule against.
#include "generator/core/device_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

struct DeviceCase {
  std::string namePart;
  bool device;
};

// A failing case shows its own words, not a dump of its bytes.
void PrintTo(const DeviceCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.namePart);
}

class DeviceNames : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceNames, AreTheDevicesInAnyLetterCase) {
  const std::string& name = GetParam().namePart;
  EXPECT_EQ(IsDosDeviceName(TextView(name.data(), static_cast<uint16_t>(name.size()))),
            GetParam().device)
      << name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNames,
    ::testing::Values(DeviceCase{"CON", true}, DeviceCase{"con", true}, DeviceCase{"Prn", true},
                      DeviceCase{"AUX", true}, DeviceCase{"nUl", true}, DeviceCase{"CLOCK$", true},
                      DeviceCase{"clock$", true}, DeviceCase{"COM1", true},
                      DeviceCase{"com9", true}, DeviceCase{"LPT1", true}, DeviceCase{"lpt9", true},
                      // Near misses are names like any other.
                      DeviceCase{"COM0", false}, DeviceCase{"LPT0", false},
                      DeviceCase{"COM10", false}, DeviceCase{"LPT", false},
                      DeviceCase{"COM", false}, DeviceCase{"CONS", false}, DeviceCase{"CO", false},
                      DeviceCase{"NULL", false}, DeviceCase{"XCON", false},
                      DeviceCase{"CLOCK", false}, DeviceCase{"COMA", false}, DeviceCase{"", false},
                      // Only a to z have a letter case: bytes from 128 are no capitals of them.
                      DeviceCase{"C\xCFN", false}, DeviceCase{"CON\xA0", false}));

}  // namespace
}  // namespace quillet
