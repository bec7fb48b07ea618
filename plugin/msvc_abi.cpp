// With g++ on Windows: the classes as a host built with the Microsoft compiler
// uses them. Entry 0 of each table is the scalar deleting destructor, and the
// class members are exported under that compiler's names (msvc_abi.def maps
// them to the functions below) with its behaviour: a constructor returns the
// object's address, a destructor does not free, and a table's name is the
// address an object's table pointer holds.
#include <new>

#include "plugin/giftiplugin.h"

#ifdef VARNEL_SCALAR_DELETING_DESTRUCTOR

namespace {

template <class T>
void* destroyAndFree(T* object, unsigned int flags) {
  void* const address = object;
  object->~T();
  if ((flags & 1u) != 0) ::operator delete(address);
  return address;
}

}  // namespace

// The key functions: the three tables are made in this file, so the names
// below can point into them.
void* ARKTPluginInterface::scalarDeletingDestructor(unsigned int flags) {
  return destroyAndFree(this, flags);
}
void* static_intf::ARKTPluginInterface::scalarDeletingDestructor(unsigned int flags) {
  return destroyAndFree(this, flags);
}
void* giftiplugin::scalarDeletingDestructor(unsigned int flags) {
  return destroyAndFree(this, flags);
}

// A g++ table starts with the offset to the top and the type information; an
// object points 16 bytes further, at entry 0.
__asm__(
    ".globl varnelMsvcInterfaceTable\n"
    ".set varnelMsvcInterfaceTable, _ZTV19ARKTPluginInterface+16\n"
    ".globl varnelMsvcStaticInterfaceTable\n"
    ".set varnelMsvcStaticInterfaceTable, _ZTVN11static_intf19ARKTPluginInterfaceE+16\n"
    ".globl varnelMsvcPluginTable\n"
    ".set varnelMsvcPluginTable, _ZTV11giftiplugin+16\n");

namespace {
// The interfaces are abstract, so C++ cannot construct one in place; their
// complete constructors are called by the names g++ gives them.
extern "C" void constructInterface(void* self) __asm__("_ZN19ARKTPluginInterfaceC1Ev");
extern "C" void copyInterface(void* self,
                              const void* other) __asm__("_ZN19ARKTPluginInterfaceC1ERKS_");
extern "C" void constructStaticInterface(void* self) __asm__(
    "_ZN11static_intf19ARKTPluginInterfaceC1Ev");
extern "C" void copyStaticInterface(void* self, const void* other) __asm__(
    "_ZN11static_intf19ARKTPluginInterfaceC1ERKS0_");
}  // namespace

extern "C" {

void* varnelMsvcInterfaceConstruct(void* self) {
  constructInterface(self);
  return self;
}
void* varnelMsvcInterfaceCopy(void* self, const void* other) {
  copyInterface(self, other);
  return self;
}
ARKTPluginInterface* varnelMsvcInterfaceAssign(ARKTPluginInterface* self,
                                               const ARKTPluginInterface* other) {
  return &(*self = *other);
}
void varnelMsvcInterfaceDestroy(ARKTPluginInterface* self) { self->~ARKTPluginInterface(); }

void* varnelMsvcStaticInterfaceConstruct(void* self) {
  constructStaticInterface(self);
  return self;
}
void* varnelMsvcStaticInterfaceCopy(void* self, const void* other) {
  copyStaticInterface(self, other);
  return self;
}
static_intf::ARKTPluginInterface* varnelMsvcStaticInterfaceAssign(
    static_intf::ARKTPluginInterface* self, const static_intf::ARKTPluginInterface* other) {
  return &(*self = *other);
}
void varnelMsvcStaticInterfaceDestroy(static_intf::ARKTPluginInterface* self) {
  self->~ARKTPluginInterface();
}

void* varnelMsvcPluginConstruct(void* self) { return new (self) giftiplugin(); }
void* varnelMsvcPluginCopy(void* self, const giftiplugin* other) {
  return new (self) giftiplugin(*other);
}
giftiplugin* varnelMsvcPluginAssign(giftiplugin* self, const giftiplugin* other) {
  return &(*self = *other);
}
void varnelMsvcPluginDestroy(giftiplugin* self) { self->~giftiplugin(); }
// A call of the member by its name is not virtual.
bool varnelMsvcPluginExecute(giftiplugin* self) { return self->giftiplugin::execute(); }
bool varnelMsvcPluginInitPlugin(giftiplugin* self) { return self->giftiplugin::initPlugin(); }

}  // extern "C"

#endif
