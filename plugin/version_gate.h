#pragma once
#include <cstdint>

namespace varnel {

// True when (major, minor, release) is at least (wantMajor, wantMinor, wantRelease).
bool versionAtLeast(int32_t major, int32_t minor, int32_t release, int32_t wantMajor,
                    int32_t wantMinor, int32_t wantRelease);

}  // namespace varnel
