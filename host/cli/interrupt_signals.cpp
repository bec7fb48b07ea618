#include "host/cli/interrupt_signals.h"

#include "host/cli/interrupted_batch.h"
#include "host/cli/removal_list.h"
#include "host/cli/temporary_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace varnel_cli {
namespace {

// System calls only, no allocation.
void removeRunFilesNow() {
  removeOwnTemporariesNow();
  removeAllNow(RemovalKind::TemporaryList);
  if (!somethingKept()) removeAllNow(RemovalKind::Lock);
}

#ifdef _WIN32
DWORD mainThreadId = 0;

BOOL WINAPI onConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // The plug-in goes on writing on the main thread meanwhile: stop it first.
  HANDLE main = OpenThread(THREAD_SUSPEND_RESUME, FALSE, mainThreadId);
  if (main != nullptr) SuspendThread(main);
  removeRunFilesNow();
  writeInterruptedBatch();
  // Not handled: the default handler ends the process as it would have.
  return FALSE;
}
#else
extern "C" void onSignal(int signalNumber) {
  removeRunFilesNow();
  writeInterruptedBatch();
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}
#endif

}  // namespace

void catchInterrupts() {
#ifdef _WIN32
  mainThreadId = GetCurrentThreadId();
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int s : signals) sigaddset(&action.sa_mask, s);
  for (int s : signals) {
    struct sigaction before {};
    // A run started with an interrupt ignored (in the background of a
    // shell without job control) keeps it ignored.
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
#endif
}

}  // namespace varnel_cli
