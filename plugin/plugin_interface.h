#pragma once

#if defined(_WIN32)
#define VARNEL_API __declspec(dllexport)
#else
#define VARNEL_API __attribute__((visibility("default")))
#endif

// The interface the host calls the plug-in through. The order of the virtual
// operations is the host's slot order: destructor, execute, initPlugin.
class VARNEL_API ARKTPluginInterface {
 public:
  ARKTPluginInterface();
  ARKTPluginInterface(const ARKTPluginInterface& other);
  ARKTPluginInterface& operator=(const ARKTPluginInterface& other);
  virtual ~ARKTPluginInterface();
  virtual bool execute() = 0;
  virtual bool initPlugin() = 0;
};

// The same interface as the host declares it a second time; exported for
// hosts that link against this name. Nothing here creates one.
namespace static_intf {
class VARNEL_API ARKTPluginInterface {
 public:
  ARKTPluginInterface();
  ARKTPluginInterface(const ARKTPluginInterface& other);
  ARKTPluginInterface& operator=(const ARKTPluginInterface& other);
  virtual ~ARKTPluginInterface();
  virtual bool execute() = 0;
  virtual bool initPlugin() = 0;
};
}  // namespace static_intf
