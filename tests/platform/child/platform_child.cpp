// Stands in for the game and for a second launcher start in the platform tests.
//
//   platform_child report ARGS...   writes its arguments, folder, chosen variables (names
//                                   in VEXMOOR_CHILD_SHOW, comma-separated) and what its
//                                   standard input held; exits with VEXMOOR_CHILD_EXIT
//   platform_child instance NAME SESSION HOME ARGS...
//                                   takes or hands over the single-instance guard of that
//                                   name, session folder and launcher home ("-": none); a
//                                   first holder reports each hand-over until
//                                   VEXMOOR_CHILD_RELEASE names a file that exists

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8_path.hpp"
#include "platform/environment.hpp"
#include "platform/single_instance.hpp"

#if defined(_WIN32)
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace vexmoor;

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> out;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 0; i < count; ++i) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), n, nullptr, nullptr);
    out.push_back(word);
  }
  ::LocalFree(words);
#else
  for (int i = 0; i < argc; ++i) out.emplace_back(argv[i]);
#endif
  return out;
}

void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int report(const std::vector<std::string>& args) {
  for (size_t i = 2; i < args.size(); ++i) say("arg=[" + args[i] + "]");
  say("cwd=" + files::utf8_of(std::filesystem::current_path()));
  std::string names = platform::environment_value("VEXMOOR_CHILD_SHOW").value_or("");
  for (size_t at = 0; at < names.size();) {
    size_t end = names.find(',', at);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(at, end - at);
    auto value = platform::environment_value(name);
    say("env " + name + (value ? "=" + *value : " unset"));
    at = end + 1;
  }
  size_t input = 0;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) input += n;
  say("stdin=" + std::to_string(input));
  std::fputs("to stderr\n", stderr);
  std::fflush(stderr);
#if defined(_WIN32)
  // A handle value of the test's: signalling it succeeds only if it was handed down.
  if (auto probe = platform::environment_value("VEXMOOR_CHILD_PROBE"))
    ::SetEvent(reinterpret_cast<HANDLE>(std::strtoull(probe->c_str(), nullptr, 10)));
#endif
  unsigned long long code = std::strtoull(
      platform::environment_value("VEXMOOR_CHILD_EXIT").value_or("0").c_str(), nullptr, 10);
#if defined(_WIN32)
  ::ExitProcess(static_cast<UINT>(code));
#else
  return static_cast<int>(code);
#endif
}

int instance(const std::vector<std::string>& args) {
  using namespace std::chrono_literals;
  platform::Handover mine{{args.begin() + 5, args.end()},
                          files::utf8_of(std::filesystem::current_path())};
  auto place_of = [](const std::string& arg) {
    return arg == "-" ? std::filesystem::path() : files::path_from_utf8(arg);
  };
  auto outcome = platform::acquire_instance(
      {args[2], place_of(args[3]), place_of(args[4])}, mine,
      [](platform::Handover h) {
        std::string line = "got";
        for (const auto& a : h.args) line += " [" + a + "]";
        say(line + " cwd=" + h.cwd);
      },
      10s);
  if (outcome.handed_over) {
    say("handed-over");
    return 0;
  }
  if (!outcome.refusal.empty()) {
    say("refused: " + outcome.refusal);
    return 4;
  }
  if (!outcome.guard) {
    say("unguarded");
    return 3;
  }
  say("first");
  const auto release = platform::environment_value("VEXMOOR_CHILD_RELEASE");
  for (auto until = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < until;) {
    std::error_code ec;
    if (release && std::filesystem::exists(files::path_from_utf8(*release), ec)) break;
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Lines as written, without "\r" put in by the C runtime.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const auto args = arguments(argc, argv);
  if (args.size() >= 2 && args[1] == "report") return report(args);
  if (args.size() >= 5 && args[1] == "instance") return instance(args);
  std::cerr << "usage: platform_child report ARGS... | instance NAME SESSION HOME ARGS...\n";
  return 2;
}
