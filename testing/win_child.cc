// A child program for the Windows process tests. It writes each argument it
// received as "[arg]" on its own line to standard output (or, with
// THV_CHILD_RECORD set, into that file), "to stderr" on standard error,
// "stdin N" with the number of bytes its standard input held, the value of
// THV_CHILD_SHOW when set, and exits with THV_CHILD_EXIT (default 0).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/utf16.h"

int wmain(int argc, wchar_t** argv) {
  // Bytes as they are: no CR added before LF.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  std::string out;
  for (int i = 1; i < argc; ++i) out += "[" + thv::testing::narrow(argv[i]) + "]\n";
  char buf[256];
  DWORD n = 0, total = 0;
  HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  while (in && in != INVALID_HANDLE_VALUE && ::ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0) total += n;
  out += "stdin " + std::to_string(total) + "\n";
  if (const wchar_t* show = ::_wgetenv(L"THV_CHILD_SHOW")) out += "env " + thv::testing::narrow(show) + "\n";
  if (const wchar_t* record = ::_wgetenv(L"THV_CHILD_RECORD")) {
    FILE* f = ::_wfopen(record, L"wb");
    if (!f) return 99;
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  } else {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::fputs("to stderr\n", stderr);
  }
  const wchar_t* code = ::_wgetenv(L"THV_CHILD_EXIT");
  return code ? _wtoi(code) : 0;
}
