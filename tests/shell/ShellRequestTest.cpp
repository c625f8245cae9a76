// The request parser: the three request texts and everything that is not one.
#include "ShellRequest.h"

#include <gtest/gtest.h>

namespace {

// One row of a parser table: the name that gtest shows, the raw bytes handed to the parser, and
// the request it must produce, or an empty optional when the text must be refused.
struct RequestCase {
    const char* name;
    QByteArray text;
    std::optional<ShellRequest> expected;
};

// gtest finds this overload by argument lookup and prints only the case name, so a failure never
// dumps texts such as the thousands of bytes of LongestValue.
void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Fills the aggregate in member order: kind, file, printer, driver, port. Open and Print leave the
// last three empty.
ShellRequest Open(const QString& file)
{
    return {ShellRequest::Open, file, {}, {}, {}};
}

ShellRequest Print(const QString& file)
{
    return {ShellRequest::Print, file, {}, {}, {}};
}

ShellRequest PrintTo(const QString& file, const QString& printer, const QString& driver, const QString& port)
{
    return {ShellRequest::PrintTo, file, printer, driver, port};
}

class ShellRequestParserTest : public ::testing::TestWithParam<RequestCase> {};

// Each accepted case is checked both ways: the parse must match field by field, and formatting the
// parse must give back the exact input bytes, so parser and formatter agree on quotes, commas and
// brackets.
TEST_P(ShellRequestParserTest, AcceptsExactlyTheThreeForms)
{
    const RequestCase& c = GetParam();
    const std::optional<ShellRequest> parsed = ParseShellRequest(c.text);
    // ASSERT rather than EXPECT, because the lines below dereference parsed whenever a request is
    // expected.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (!c.expected)
        return;
    EXPECT_EQ(parsed->kind, c.expected->kind);
    EXPECT_EQ(parsed->file, c.expected->file);
    EXPECT_EQ(parsed->printer, c.expected->printer);
    EXPECT_EQ(parsed->driver, c.expected->driver);
    EXPECT_EQ(parsed->port, c.expected->port);
    // What the client side makes of the request is the same text again.
    EXPECT_EQ(FormatShellRequest(*parsed), c.text);
}

// QByteArray takes the count first; this helper puts the character first so the table rows read in
// the order of the text.
QByteArray Repeat(char ch, int n)
{
    return QByteArray(n, ch);
}

// The single empty optional that every row of the Ignored table uses.
const std::optional<ShellRequest> kNone;

// Names become test names through the lambda, so each must be unique and usable as an identifier.
// LongestValue is "/" plus kMaxShellValueBytes - 1 letters, exactly kMaxShellValueBytes bytes.
// ValueTooLong below has one byte more.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ShellRequestParserTest,
    ::testing::Values(
        RequestCase{"Open", R"([open("/home/a/tank.chc")])", Open("/home/a/tank.chc")},
        RequestCase{"Print", R"([print("/home/a/tank.chc")])", Print("/home/a/tank.chc")},
        RequestCase{"PrintTo", R"([printto("/home/a/t.chc","Lab Printer","drv","usb://x")])",
                    PrintTo("/home/a/t.chc", "Lab Printer", "drv", "usb://x")},
        RequestCase{"PrintToEmptyDriverAndPort", R"([printto("/t.chc","lab","","")])", PrintTo("/t.chc", "lab", "", "")},
        RequestCase{"SpacesAndChinese", "[open(\"/数据/一号 贮槽.chc\")]", Open(QStringLiteral("/数据/一号 贮槽.chc"))},
        RequestCase{"BracketsAndCommasInsideQuotes", R"([open("/a/b),c].chc")])", Open("/a/b),c].chc")},
        RequestCase{"ShellSyntaxIsJustAName", R"([open("/tmp/$(touch x);`id`|.chc")])",
                    Open("/tmp/$(touch x);`id`|.chc")},
        RequestCase{"LongestValue", "[open(\"/" + Repeat('a', kMaxShellValueBytes - 1) + "\")]",
                    Open("/" + QString(kMaxShellValueBytes - 1, u'a'))}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// Any byte outside the exact form is refused, including surrounding whitespace, a byte order mark
// and bad UTF-8. NulByte passes the length 17 explicitly, because the const char* constructor
// would stop at the embedded zero: 7 bytes up to the quote, 3 for "/a" and the zero, 4 for ".chc",
// then 3 closing bytes. RequestTooLong carries four values of 4095 bytes each, over 16380 bytes in
// all.
INSTANTIATE_TEST_SUITE_P(
    Ignored, ShellRequestParserTest,
    ::testing::Values(
        RequestCase{"Empty", "", kNone},
        RequestCase{"UnknownCommand", R"([run("/bin/sh")])", kNone},
        RequestCase{"NewCommand", "[new()]", kNone},
        RequestCase{"UpperCaseCommand", R"([OPEN("/a.chc")])", kNone},
        RequestCase{"LeadingSpace", R"( [open("/a.chc")])", kNone},
        RequestCase{"TrailingSpace", R"([open("/a.chc")] )", kNone},
        RequestCase{"TrailingLineFeed", "[open(\"/a.chc\")]\n", kNone},
        RequestCase{"SpaceBeforeQuote", R"([open( "/a.chc")])", kNone},
        RequestCase{"SpaceAfterComma", R"([printto("/a.chc", "p","d","o")])", kNone},
        RequestCase{"MissingQuotes", "[open(/a.chc)]", kNone},
        RequestCase{"SingleQuotes", "[open('/a.chc')]", kNone},
        RequestCase{"NestedQuotes", R"([open("/a"b".chc")])", kNone},
        RequestCase{"UnterminatedQuote", R"([open("/a.chc)])", kNone},
        RequestCase{"MissingBracket", R"([open("/a.chc"))", kNone},
        RequestCase{"TwoCommands", R"([open("/a.chc")][open("/b.chc")])", kNone},
        RequestCase{"OpenWithTwoValues", R"([open("/a.chc","/b.chc")])", kNone},
        RequestCase{"PrintToMissingValues", R"([printto("/a.chc","lab")])", kNone},
        RequestCase{"PrintToEmptyPrinter", R"([printto("/a.chc","","d","p")])", kNone},
        RequestCase{"RelativePath", R"([open("tank.chc")])", kNone},
        RequestCase{"DotRelativePath", R"([open("./tank.chc")])", kNone},
        RequestCase{"EmptyPath", R"([open("")])", kNone},
        RequestCase{"ControlCharacter", "[open(\"/a\x01.chc\")]", kNone},
        RequestCase{"Tab", "[open(\"/a\t.chc\")]", kNone},
        RequestCase{"LineFeedInPath", "[open(\"/a\n.chc\")]", kNone},
        RequestCase{"Delete", "[open(\"/a\x7f.chc\")]", kNone},
        RequestCase{"NulByte", QByteArray("[open(\"/a\0.chc\")]", 17), kNone},
        RequestCase{"C1Control", "[open(\"/a\xc2\x85.chc\")]", kNone},
        RequestCase{"LineSeparator", "[open(\"/a\xe2\x80\xa8.chc\")]", kNone},
        RequestCase{"InvalidUtf8", "[open(\"/a\xff.chc\")]", kNone},
        RequestCase{"OverlongUtf8Slash", "[open(\"/a\xc0\xaf.chc\")]", kNone},
        RequestCase{"Utf8SurrogateHalf", "[open(\"/a\xed\xa0\x80.chc\")]", kNone},
        RequestCase{"BomBeforeRequest", "\xef\xbb\xbf[open(\"/a.chc\")]", kNone},
        RequestCase{"ValueTooLong", "[open(\"/" + Repeat('a', kMaxShellValueBytes) + "\")]", kNone},
        RequestCase{"RequestTooLong",
                    // Each value within its limit, the whole text beyond its own.
                    "[printto(\"/" + Repeat('a', 4094) + "\",\"" + Repeat('b', 4095) + "\",\"" + Repeat('c', 4095) +
                        "\",\"" + Repeat('d', 4095) + "\")]",
                    kNone}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// The formatter returns empty bytes for whatever the parser would refuse: a relative path, a line
// feed, an overlong value or an empty printer. A space is carried as it is.
TEST(ShellRequestFormatTest, RequestsThatCannotBeCarriedAreNotMade)
{
    EXPECT_TRUE(FormatShellRequest(Open("tank.chc")).isEmpty());
    // Values have no escape, so a quote inside a file name cannot be written at all.
    EXPECT_TRUE(FormatShellRequest(Open("/a\"b.chc")).isEmpty());
    EXPECT_TRUE(FormatShellRequest(Open("/a\nb.chc")).isEmpty());
    EXPECT_TRUE(FormatShellRequest(Open("/" + QString(kMaxShellValueBytes, u'a'))).isEmpty());
    EXPECT_TRUE(FormatShellRequest(PrintTo("/a.chc", "", "d", "p")).isEmpty());
    EXPECT_EQ(FormatShellRequest(Print("/a b.chc")), QByteArray(R"([print("/a b.chc")])"));
}

} // namespace
