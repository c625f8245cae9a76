// Code page 936 <-> UTF-8 for the command-line tool. Tank names live in the
// record as code page 936 bytes; the terminal and the command line speak UTF-8.
#pragma once

#include <string>
#include <string_view>

// Bytes that do not form a code page 936 character become "?".
std::string Cp936ToUtf8(std::string_view cp936);

// Characters that code page 936 cannot hold, and bytes that are not UTF-8, become "?".
std::string Utf8ToCp936(std::string_view utf8);
