// Code page 936 conversions.
#include "Codepage.h"

#include <gtest/gtest.h>

namespace {

struct Encoded {
    const char* name;
    const char* utf8;
    std::string cp936;
};

// Lets gtest name a failing case by its name instead of printing its raw bytes.
void PrintTo(const Encoded& c, std::ostream* os)
{
    *os << c.name;
}

class Cp936Test : public ::testing::TestWithParam<Encoded> {};

TEST_P(Cp936Test, EncodesEachCharacterOrAQuestionMark)
{
    // Characters missing from code page 936 become one '?' each. The emoji is one code point but
    // two QString units and four UTF-8 bytes, and still gives a single '?'; the two three-byte
    // characters give two.
    EXPECT_EQ(ToCp936(QString::fromUtf8(GetParam().utf8)), GetParam().cp936);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp936Test,
    ::testing::Values(Encoded{"Ascii", "Tank 1", "Tank 1"}, Encoded{"Chinese", "贮槽", "\xD6\xFC\xB2\xDB"},
                      Encoded{"Mixed", "1号罐", "1\xBA\xC5\xB9\xDE"},
                      Encoded{"EmojiIsOneQuestionMark", "a\xF0\x9F\x98\x80" "b", "a?b"},
                      Encoded{"EachMissingCharacterOnce", "\xE0\xB8\x81\xE0\xB8\x82" "1", "??1"},
                      Encoded{"LiteralQuestionMarkStays", "?", "?"}, Encoded{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp936, DecodesWhatItEncodes)
{
    const QString text = QString::fromUtf8("液体密度 0.8 千克/升");
    // Converting to code page 936 and back returns the same text.
    EXPECT_EQ(FromCp936(ToCp936(text)), text);
}

} // namespace
