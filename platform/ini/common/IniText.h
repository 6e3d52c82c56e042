#pragma once
// The lexical rules of the Windows profile functions, as a pure lookup over a file's bytes.
// The Linux reader is built on it; the Windows build tests it against the real functions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// GetPrivateProfileStringA copies at most this many bytes into its 2048-byte buffer.
inline constexpr std::size_t kIniValueLimit = 2047;

// The value of key in section as the profile functions see it in a file holding contents, or
// nothing when the section, the key or its "=" is missing. Rules: lines end at CR or LF; blanks
// (space, tab, VT, FF, CR, LF) around lines, names, "=" and values are dropped; "[name]" opens a
// section (up to its last "]"), keys before the first one belong to the section ""; only the
// first section of a name is searched, and in it the first key of a name; names compare without
// regard to ASCII letter case; one pair of matching quotes around a value is removed; a value
// stops at a NUL byte and is cut to kIniValueLimit bytes. There are no inline comments: a ";"
// line is a key named after its text, so it never answers for a real key. A UTF-8 byte order
// mark at the start is skipped.
std::optional<std::string> LookupIniValue(std::string_view contents, std::string_view section,
                                          std::string_view key);

// Whether a file holding contents has a header line of the section, by the rules above.
bool HasIniSection(std::string_view contents, std::string_view section);

// What the profile functions make of a default text: up to a NUL, without trailing spaces, cut
// to kIniValueLimit bytes.
std::string IniDefaultValue(std::string_view def);

}  // namespace platform
