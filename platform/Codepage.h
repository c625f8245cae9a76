// Code page 936 (GBK), the program's text encoding in files and records.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Characters the code page cannot hold become "?".
std::string ToCp936(const QString& text);
QString FromCp936(std::string_view bytes);
