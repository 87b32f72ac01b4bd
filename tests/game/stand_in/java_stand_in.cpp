// The Java stand-in of the play tests as a Windows program (the Linux tests use a shell
// script): records its arguments and the launch variables in its working folder, prints
// a line on each stream, and exits with the code in "test-exit-code" after "test-sleep"
// seconds.

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::string read_file(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_lines(const char* name, const std::vector<std::string>& lines) {
  std::ofstream out(name, std::ios::binary);
  for (const auto& line : lines) out << line << '\n';
}

}  // namespace

int main() {
  // Lines as written, as the shell script's are.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(utf8(words[i]));
  write_lines("java-args", args);
  // The argument file, as Java would read it (in the ANSI code page).
  for (const auto& arg : args)
    if (arg.starts_with("@")) {
      std::ifstream in(std::filesystem::u8path(arg.substr(1)), std::ios::binary);
      std::ofstream out("java-argfile", std::ios::binary);
      out << in.rdbuf();
    }

  std::vector<std::string> env;
  wchar_t* block = ::GetEnvironmentStringsW();
  for (const wchar_t* e = block; e && *e; e += wcslen(e) + 1) {
    std::string entry = utf8(e);
    if (entry.starts_with("VX_") || entry.starts_with("VEXMOOR_LAUNCHER_") ||
        entry.starts_with("JAVA_TOOL_OPTIONS="))
      env.push_back(entry);
  }
  ::FreeEnvironmentStringsW(block);
  std::sort(env.begin(), env.end());
  write_lines("java-env", env);

  std::fputs("stand-in game started\n", stdout);
  std::fflush(stdout);
  std::fputs("stand-in error line\n", stderr);
  std::fflush(stderr);
  if (std::string sleep = read_file("test-sleep"); !sleep.empty())
    ::Sleep(std::stoul(sleep) * 1000);
  std::string code = read_file("test-exit-code");
  ::ExitProcess(code.empty() ? 0 : static_cast<UINT>(std::stoul(code)));
}
