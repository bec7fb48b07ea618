#pragma once
// What the object-life tests do with the plug-in's exported class members,
// behind a plain C border: object_life_calls.cpp is built for the Microsoft
// compiler's ABI, as the real host is.

#ifdef __cplusplus
extern "C" {
#endif

// The exported constructors, numbered from 0 (see object_life_calls.cpp);
// the number of them, and each one's decorated name.
int varnelLifeConstructors(void);
const char* varnelLifeConstructorName(int constructor);
// Runs a constructor into the caller's storage (a copy constructor copies
// `original`) and returns what it returned.
void* varnelLifeConstruct(int constructor, void* storage, const void* original);
// The address the export of that constructor's class table names.
const void* varnelLifeTable(int constructor);
// Entry 0 of the object's table with flags 0, as an explicit destructor call makes it.
void varnelLifeDestroyInPlace(void* object);
// The exported complete destructor of giftiplugin.
void varnelLifeCompleteDestructor(void* object);
// sizeof(giftiplugin) as the host's compiler lays it out.
int varnelLifePluginSize(void);

#ifdef __cplusplus
}
#endif
