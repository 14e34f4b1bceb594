// DOS error numbers, the only failure language of the platform seam.
//
// Every platform reports a failed operation with the number DOS would give for it;
// the Generator's run-time error report and exit code carry that number on.
#pragma once
#include <stdint.h>

namespace quillet {

using DosError = uint16_t;

namespace dos_error {
inline constexpr DosError None = 0;
inline constexpr DosError FileNotFound = 2;
inline constexpr DosError PathNotFound = 3;
inline constexpr DosError NoFreeHandle = 4;
inline constexpr DosError AccessDenied = 5;
inline constexpr DosError BadHandle = 6;
inline constexpr DosError SharingViolation = 32;
inline constexpr DosError GeneralFailure = 31;
inline constexpr DosError BrokenPipe = 109;
// Not a DOS call's own code: the Generator's number for a write that stored fewer
// bytes than asked, as on a full disk.
inline constexpr DosError ShortWrite = 101;
// A critical error is reported as CriticalBase plus its code (0 to 31).
inline constexpr DosError CriticalBase = 150;
inline constexpr DosError WriteProtected = CriticalBase + 0x00;
inline constexpr DosError DriveNotReady = CriticalBase + 0x02;
inline constexpr DosError WriteFault = CriticalBase + 0x0A;
inline constexpr DosError ReadFault = CriticalBase + 0x0B;
}  // namespace dos_error

}  // namespace quillet
