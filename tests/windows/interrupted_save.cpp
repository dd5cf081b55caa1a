// Saves "avant" over the file named by its argument and, halfway through, has Ctrl+C pressed on
// its own console: the save must leave the file as it was and no temporary file beside it, and
// the program must end as Ctrl+C ends it. Exits 1 if the save went on regardless.
#include <windows.h>

#include "base/sys_file.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  vk::SetUpSignals();
  // A console of its own, which Ctrl+C reaches whatever started the program.
  ::FreeConsole();
  if (!::AllocConsole()) return 3;
  vk::WriteFileAtomically(argv[1], [](vk::TByteSink& sink) {
    sink.Write("pendant");
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::Sleep(5000);
  });
  return 1;
}
