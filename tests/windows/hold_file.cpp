// Holds a file open without sharing it, as a program that has it open would, until its standard
// input ends. Says "ouvert" on standard output once it holds the file; exits 1 if it cannot.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE file = ::CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("erreur %lu\n", ::GetLastError());
    return 1;
  }
  std::puts("ouvert");
  std::fflush(stdout);
  char byte;
  while (std::fread(&byte, 1, 1, stdin) == 1) {
  }
  ::CloseHandle(file);
  return 0;
}
