#pragma once
// No includes beyond the interface: the host's compiler reads this header too.
#include "plugin/plugin_interface.h"

// The plug-in object the host creates and drives.
class VARNEL_CLASS giftiplugin : public ARKTPluginInterface {
 public:
  giftiplugin();
#ifdef VARNEL_SCALAR_DELETING_DESTRUCTOR
  // First, so that it is the class's key function: the table is made beside it.
  void* scalarDeletingDestructor(unsigned int flags) override;
  ~giftiplugin();
#else
  ~giftiplugin() override;
#endif
  bool execute() override;
  bool initPlugin() override;

 private:
  bool initialized = false;
};
