// The stand-in game for Windows test runs, built as "java.exe" and "javaw.exe" in a runtime
// folder: no Windows Java can be had on the build machine. It does what the demo client
// does in a headless run: prints its arguments (those of its argument file read in place,
// as Java does) and the launcher's variables (secrets masked: the log is a plain file), asks the
// launcher bridge for a fresh token, prints the answer and exits with 0, or with the code in
// VEXMOOR_STANDIN_EXIT (a test's way to make the game end as a crash would). Its output is the
// game's standard output, which play sends to "client.log".

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bridge_call.hpp"
#include "wide_text.hpp"

namespace {

using namespace vexmoor::standin;

const wchar_t* const kVariables[] = {
    L"VX_SESSION_ID",           L"VX_CHARACTER_ID",   L"VX_DISPLAY_NAME",
    L"VX_ACCESS_TOKEN",         L"VX_REFRESH_TOKEN",  L"VEXMOOR_LAUNCHER_BRIDGE",
    L"VEXMOOR_LAUNCHER_SECRET", L"JAVA_TOOL_OPTIONS",
};
constexpr std::string_view kTokenOption = "-Dvexmoor.launchtoken=";
constexpr std::string_view kPasswordOption = "-Djavax.net.ssl.trustStorePassword=";

void print(const std::string& line) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  std::string bytes = line + "\n";
  DWORD written = 0;
  for (size_t at = 0; at < bytes.size(); at += written)
    if (!WriteFile(out, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &written,
                   nullptr) ||
        written == 0)
      return;
}

std::string mask(const std::string& secret) {
  if (secret.empty()) return "(empty)";
  std::string head = secret.size() > 12 ? secret.substr(0, 4) : "";
  return head + "... (" + std::to_string(secret.size()) + " characters)";
}

// "<col=ff981f>Wrenna</col>" shows as "Wrenna".
std::string strip_tags(const std::string& s) {
  std::string out;
  bool in_tag = false;
  for (char c : s) {
    if (c == '<')
      in_tag = true;
    else if (c == '>' && in_tag)
      in_tag = false;
    else if (!in_tag)
      out += c;
  }
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return out.substr(first, out.find_last_not_of(" \t") - first + 1);
}

// The arguments of a Java argument file, as the Java launcher reads one: words apart at
// white space, quoted ones with backslash escapes; the bytes are in the ANSI code page.
std::vector<std::string> argument_file(const std::string& path) {
  std::vector<std::string> out;
  HANDLE file = CreateFileW(wide_of(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    print("argument file " + path + " could not be read");
    return out;
  }
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  std::wstring wide(bytes.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(),
                                                      static_cast<int>(bytes.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  const std::string text = utf8_of(wide);
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && i + 1 < text.size()) {
        const char e = text[++i];
        word += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e == 'f' ? '\f' : e;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      if (in_word) out.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) out.push_back(word);
  return out;
}

// The command line with argument files ("@path") read in place, as Java sees it.
std::vector<std::string> arguments() {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return out;
  for (int i = 1; i < count; ++i) {
    std::string arg = utf8_of(wide[i]);
    if (arg.size() > 1 && arg[0] == '@') {
      print("argument file: " + arg.substr(1));
      for (auto& a : argument_file(arg.substr(1))) out.push_back(std::move(a));
    } else {
      out.push_back(std::move(arg));
    }
  }
  LocalFree(wide);
  return out;
}

std::optional<std::string> option(const std::vector<std::string>& args, std::string_view name) {
  const std::string prefix = "-D" + std::string(name) + "=";
  for (const auto& a : args)
    if (a.starts_with(prefix)) return a.substr(prefix.size());
  return std::nullopt;
}

std::string program_name() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n);
  return utf8_of(std::filesystem::path(path).filename().wstring());
}

std::string working_folder() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(n, L'\0');
  folder.resize(GetCurrentDirectoryW(n, folder.data()));
  return utf8_of(folder);
}

// What a player would read: the jar named after "-jar" is where the launcher said it is.
std::string jar_line(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "-jar") continue;
    std::error_code ec;
    auto size = std::filesystem::file_size(std::filesystem::path(wide_of(args[i + 1])), ec);
    return "jar: " + args[i + 1] + (ec ? " (missing)" : " (" + std::to_string(size) + " bytes)");
  }
  return "jar: none given";
}

std::string ask_bridge() {
  auto url = environment(L"VEXMOOR_LAUNCHER_BRIDGE");
  auto secret = environment(L"VEXMOOR_LAUNCHER_SECRET");
  if (!url || url->empty() || !secret) return "bridge: none (started without a launch token)";
  BridgeAnswer answer = call_bridge(*url, *secret);
  if (answer.status == 0) return "bridge: failed (" + answer.failure + ")";
  if (answer.status != 200)
    return "bridge: HTTP " + std::to_string(answer.status) + " " + answer.body;
  auto body = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
  if (!body.is_object()) return "bridge: not JSON: " + answer.body;
  auto text = [&](const char* key) -> std::optional<std::string> {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
  };
  auto token = text("token");
  auto name = text("display_name");
  return "bridge: fresh token " + (token ? mask(*token) : std::string("(missing)")) + ", account " +
         text("account_id").value_or("null") + ", name " + (name ? strip_tags(*name) : "");
}

}  // namespace

int main() {
  const std::vector<std::string> args = arguments();
  print("Orvel stand-in client (" + program_name() + ")");
  for (const auto& a : args) {
    std::string shown = a;
    for (std::string_view secret : {kTokenOption, kPasswordOption})
      if (a.starts_with(secret)) shown = std::string(secret) + mask(a.substr(secret.size()));
    print("argument: " + shown);
  }
  for (const wchar_t* name : kVariables) {
    auto value = environment(name);
    if (!value) continue;
    std::wstring wname(name);
    const bool secret = wname == L"VX_SESSION_ID" || wname.ends_with(L"_TOKEN");
    std::string shown = wname == L"VEXMOOR_LAUNCHER_SECRET"
                            ? "(" + std::to_string(value->size()) + " characters)"
                            : (secret ? mask(*value) : *value);
    print("$" + utf8_of(wname) + " = " + shown);
  }
  print("working folder: " + working_folder());
  print(jar_line(args));

  std::string name = strip_tags(option(args, "vexmoor.displayname").value_or(""));
  if (name.empty()) name = strip_tags(environment(L"VX_DISPLAY_NAME").value_or(""));
  if (name.empty()) name = "Adventurer";
  print("player: " + name + ", look " + option(args, "vexmoor.look").value_or("standard"));
  print(ask_bridge());
  // Any 32-bit code, those of 2^31 and above too (a crash ends with 0xC0000005).
  if (auto code = environment(L"VEXMOOR_STANDIN_EXIT"))
    ExitProcess(static_cast<UINT>(std::stoul(*code)));
  return 0;
}
