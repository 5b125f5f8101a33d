#pragma once
// std::from_chars for floating-point numbers, where the standard library has it; the browser
// toolchain's libc++ has only the integer ones, and there strtodFromChars keeps the same rules
// with strtod (the page always runs in the "C" locale): no leading blanks or '+', decimal only,
// the value untouched on failure.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace lantern {

inline std::from_chars_result strtodFromChars(const char* first, const char* last, double& value) {
  std::from_chars_result result{first, std::errc::invalid_argument};
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' ||
      *first == '\f' || *first == '\v' || *first == '+') {
    return result;
  }
  std::string text(first, last);
  const std::size_t sign = text[0] == '-' ? 1 : 0;
  // No blank may follow the sign either.
  if (sign && (text.size() == 1 || std::isspace(static_cast<unsigned char>(text[1])) || text[1] == '+' ||
               text[1] == '-')) {
    return result;
  }
  // Hexadecimal is not decimal: "0x1" reads as 0 followed by "x1".
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
    text.resize(sign + 1);
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return result;
  result.ptr = first + (end - text.c_str());
  if (errno == ERANGE) {
    result.ec = std::errc::result_out_of_range;
    return result;
  }
  result.ec = std::errc();
  value = v;
  return result;
}

inline std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
  return strtodFromChars(first, last, value);
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace lantern
