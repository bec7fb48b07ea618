// Runs a command in a console of its own and, once a file matching a pattern
// appears, sends that console Ctrl-C, as a user at the console would; then
// waits for the command. Prints the command's exit code.
//   ConsoleInterrupt.exe PATTERN COMMAND-LINE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using CreatePseudoConsoleCall = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, void**);

bool present(const char* pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ConsoleInterrupt PATTERN COMMAND-LINE\n");
    return 2;
  }
  // A console for the command: a pseudo console, fed and read through pipes.
  HANDLE inRead, inWrite, outRead, outWrite;
  CreatePipe(&inRead, &inWrite, nullptr, 0);
  CreatePipe(&outRead, &outWrite, nullptr, 1 << 20);
  // Looked up at run time: older import libraries lack it. Through void* so
  // that the cast between function types is one the compiler accepts.
  auto create = reinterpret_cast<CreatePseudoConsoleCall>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreatePseudoConsole")));
  void* console = nullptr;
  if (create == nullptr || create({120, 40}, inRead, outWrite, 0, &console) != S_OK) {
    std::fprintf(stderr, "no pseudo console\n");
    return 2;
  }
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof startup;
  SIZE_T bytes = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &bytes);
  std::string attributes(bytes, '\0');
  startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(&attributes[0]);
  InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &bytes);
  const DWORD_PTR kPseudoConsoleAttribute = 0x00020016;
  UpdateProcThreadAttribute(startup.lpAttributeList, 0, kPseudoConsoleAttribute, console,
                            sizeof console, nullptr, nullptr);
  PROCESS_INFORMATION child{};
  std::string commandLine = argv[2];
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE,
                      EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                      &child)) {
    std::fprintf(stderr, "cannot start %s: %lu\n", argv[2], GetLastError());
    return 2;
  }
  for (int i = 0; i < 12000 && !present(argv[1]); ++i) {
    if (WaitForSingleObject(child.hProcess, 10) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "the command ended before %s appeared\n", argv[1]);
      return 2;
    }
  }
  // Into the command's console, deaf to Ctrl-C itself.
  FreeConsole();
  if (!AttachConsole(child.dwProcessId) || !SetConsoleCtrlHandler(nullptr, TRUE) ||
      !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    std::fprintf(stderr, "cannot send Ctrl-C: %lu\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(child.hProcess, 120000);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  std::printf("%lu\n", code);
  return 0;
}
