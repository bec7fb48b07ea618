#pragma once
#include <cstdint>

#include "plugin/plugin_interface.h"

namespace varnel {

// True when (major, minor, release) is at least (wantMajor, wantMinor, wantRelease).
bool versionAtLeast(int32_t major, int32_t minor, int32_t release, int32_t wantMajor,
                    int32_t wantMinor, int32_t wantRelease);

}  // namespace varnel

// The plug-in object the host creates and drives.
class VARNEL_API giftiplugin : public ARKTPluginInterface {
 public:
  giftiplugin();
  ~giftiplugin() override;
  bool execute() override;
  bool initPlugin() override;

 private:
  bool initialized = false;
};
