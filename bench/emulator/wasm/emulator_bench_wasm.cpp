// The End/Home workload as WebAssembly: prints the figures as emulator_bench
// does, "name value" a line.  In a browser there is no processor clock, so the
// seconds are those of the page's clock while it runs (and nothing else does).
#include <cstdio>
#include <exception>

#include "emulator_workloads.hpp"

int main() {
  using namespace quillet::emulator_bench;
  try {
    const Paging paging = PageEndAndHome(LongText(31000), 1000);
    std::printf("paging_instructions %llu\n", static_cast<unsigned long long>(paging.instructions));
    std::printf("paging_instructions_per_second %.0f\n", paging.instructions / paging.seconds);
    std::printf("paging_key_average_ms %.3f\n", paging.seconds * 1000 / paging.keys);
    std::printf("paging_key_slowest_ms %.3f\n", paging.slowestKeySeconds * 1000);
    return 0;
  } catch (const std::exception& error) {
    std::printf("error %s\n", error.what());
    return 1;
  }
}
