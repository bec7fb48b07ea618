#include "plugin/plugin_interface.h"

// Out of line, so that the library exports them with the virtual table.
ARKTPluginInterface::ARKTPluginInterface() = default;
ARKTPluginInterface::ARKTPluginInterface(const ARKTPluginInterface&) = default;
ARKTPluginInterface& ARKTPluginInterface::operator=(const ARKTPluginInterface&) = default;
ARKTPluginInterface::~ARKTPluginInterface() = default;

namespace static_intf {
ARKTPluginInterface::ARKTPluginInterface() = default;
ARKTPluginInterface::ARKTPluginInterface(const ARKTPluginInterface&) = default;
ARKTPluginInterface& ARKTPluginInterface::operator=(const ARKTPluginInterface&) = default;
ARKTPluginInterface::~ARKTPluginInterface() = default;
}  // namespace static_intf
