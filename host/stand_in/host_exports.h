#pragma once
#include "host/stand_in/ardanis_host.h"
#include "hostapi/host_callback_list.h"
#include "hostapi/host_callback_types.h"

// The call-backs the plug-in calls, declared with the plug-in's own parameter
// lists: an export defined with any other list does not compile.
extern "C" {
#define ARDANIS_DECLARE_TYPED(name) ARDANIS_HOST_API varnel::callback_types::name name;
#define ARDANIS_NOT_TYPED(name)
VARNEL_HOST_CALLBACKS(ARDANIS_DECLARE_TYPED, ARDANIS_NOT_TYPED, ARDANIS_NOT_TYPED)
#undef ARDANIS_NOT_TYPED
#undef ARDANIS_DECLARE_TYPED
}
