#include "minisign_support.hpp"

#include <openssl/evp.h>

namespace vexmoor::fuzz {

std::string base64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string as_base64_input(std::string_view input) {
  if (input.empty()) return {};
  const bool already = (static_cast<unsigned char>(input[0]) & 1) != 0;
  input.remove_prefix(1);
  return already ? std::string(input) : base64(input);
}

}  // namespace vexmoor::fuzz
