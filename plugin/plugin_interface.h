#pragma once
// No includes: a host built with the Microsoft compiler reads this header as
// it is, without our standard library.

// The plain entry points.
#if defined(_WIN32)
#define VARNEL_API __declspec(dllexport)
#else
#define VARNEL_API __attribute__((visibility("default")))
#endif

// The classes. The Linux library exports them. The Windows DLL exports their
// members under the Microsoft compiler's names (plugin/msvc_abi.def), so g++
// exports none under its own; a host built with that compiler imports them.
#ifndef VARNEL_CLASS
#if defined(_MSC_VER)
#define VARNEL_CLASS __declspec(dllimport)
#elif defined(_WIN32)
#define VARNEL_CLASS
#else
#define VARNEL_CLASS __attribute__((visibility("default")))
#endif
#endif

// The host is built with the Microsoft compiler, whose virtual table holds one
// destructor entry, the scalar deleting destructor, where g++ puts two. With
// g++ on Windows the classes declare that entry themselves, first, and keep
// the C++ destructor out of the table. Elsewhere the compiler's own entries
// are the host's.
#if defined(_WIN32) && !defined(_MSC_VER)
#define VARNEL_SCALAR_DELETING_DESTRUCTOR 1
#endif

// The interface the host calls the plug-in through. The order of the virtual
// operations is the host's slot order: destructor, execute, initPlugin.
class VARNEL_CLASS ARKTPluginInterface {
 public:
  ARKTPluginInterface();
  ARKTPluginInterface(const ARKTPluginInterface& other);
  ARKTPluginInterface& operator=(const ARKTPluginInterface& other);
#ifdef VARNEL_SCALAR_DELETING_DESTRUCTOR
  ~ARKTPluginInterface();
  // Destroys the object, frees it when bit 0 of flags is set, returns its address.
  virtual void* scalarDeletingDestructor(unsigned int flags);
#else
  virtual ~ARKTPluginInterface();
#endif
  virtual bool execute() = 0;
  virtual bool initPlugin() = 0;
};

// The same interface as the host declares it a second time; exported for
// hosts that link against this name. Nothing here creates one.
namespace static_intf {
class VARNEL_CLASS ARKTPluginInterface {
 public:
  ARKTPluginInterface();
  ARKTPluginInterface(const ARKTPluginInterface& other);
  ARKTPluginInterface& operator=(const ARKTPluginInterface& other);
#ifdef VARNEL_SCALAR_DELETING_DESTRUCTOR
  ~ARKTPluginInterface();
  virtual void* scalarDeletingDestructor(unsigned int flags);
#else
  virtual ~ARKTPluginInterface();
#endif
  virtual bool execute() = 0;
  virtual bool initPlugin() = 0;
};
}  // namespace static_intf
