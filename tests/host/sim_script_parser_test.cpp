// The fmhost script parser: what each kind of line becomes, and where its syntax errors point.
#include "sim/script_parser.h"
#include "sim/script_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A compact picture of a parsed expression: N(1.5) T("a") V(x) C(Name;args...).
std::string Show(const sim::Expr& expr) {
    switch (expr.kind) {
        case sim::Expr::Kind::Number: {
            // %.17g prints enough digits to tell any two doubles apart, so a number read slightly
            // wrong shows in the picture.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "N(%.17g)", expr.number);
            return buffer;
        }
        case sim::Expr::Kind::Text:
            return "T(\"" + expr.text + "\")";
        case sim::Expr::Kind::Variable:
            return "V(" + expr.text + ")";
        // The call's arguments follow its name, each shown recursively after a ';'.
        case sim::Expr::Kind::Call: {
            std::string shown = "C(" + expr.text;
            for (const auto& arg : expr.args) shown += ";" + Show(arg);
            return shown + ")";
        }
    }
    return "?";
}

std::string Show(const sim::Statement& statement) {
    // An assignment prefixes "$name=" to the picture of its expression.
    return (statement.assignTo ? "$" + *statement.assignTo + "=" : std::string()) + Show(statement.expr);
}

// One accepted line together with the picture its statement must have.
struct ValidLine {
    const char* line;
    const char* parsed;
};

// Test names show the line, with control characters and non-ASCII bytes escaped.
std::string Printable(const char* line) {
    std::string shown;
    for (const char* p = line; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // Bytes below 0x20 and from 0x7F up, including each byte of a UTF-8 sequence, are written
        // as \xHH, so printed parameters stay ASCII.
        if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += *p;
        }
    }
    return shown;
}
// googletest calls PrintTo to show a parameter in its messages.
void PrintTo(const ValidLine& c, std::ostream* os) {
    *os << Printable(c.line);
}

class ValidLines : public testing::TestWithParam<ValidLine> {};

TEST_P(ValidLines, ParseToTheExpectedTree) {
    // The line number 4 handed to ParseLine must come back on the statement.
    auto statement = sim::ParseLine(GetParam().line, 4);
    ASSERT_TRUE(statement.has_value()) << GetParam().line;
    EXPECT_EQ(Show(*statement), GetParam().parsed);
    EXPECT_EQ(statement->line, 4);
}

// The cases show that: spaces around parentheses are optional; empty parentheses equal none; a tab
// or CR at either end is ignored; numbers may carry a sign, a leading point or an exponent; quotes
// and backslashes inside a text are escaped; a pilcrow in a text becomes a CR; and '#', ';' and
// parentheses inside quotes are just text.
INSTANTIATE_TEST_SUITE_P(
    Script, ValidLines,
    testing::Values(ValidLine{"QT_Version", "C(QT_Version)"}, ValidLine{"QT_Version ( )", "C(QT_Version)"},
                    ValidLine{"  QT_Version  ", "C(QT_Version)"}, ValidLine{"3", "N(3)"},
                    ValidLine{"-1.5", "N(-1.5)"}, ValidLine{"1e3", "N(1000)"},
                    ValidLine{"2.5E-2", "N(0.025000000000000001)"}, ValidLine{"+7", "N(7)"},
                    ValidLine{".5", "N(0.5)"}, ValidLine{"\"Total\"", "T(\"Total\")"},
                    ValidLine{"\"\"", "T(\"\")"}, ValidLine{R"("say \"hi\"")", "T(\"say \"hi\"\")"},
                    ValidLine{R"("a\\b")", "T(\"a\\b\")"}, ValidLine{"\"one\xC2\xB6two\"", "T(\"one\rtwo\")"},
                    ValidLine{"\"caf\xC3\xA9\"", "T(\"caf\xC3\xA9\")"},
                    ValidLine{"\"# not a comment\"", "T(\"# not a comment\")"}, ValidLine{"$book", "V(book)"},
                    ValidLine{"$book = QT_XlCreateXMLBook", "$book=C(QT_XlCreateXMLBook)"},
                    ValidLine{"$x=1", "$x=N(1)"},
                    ValidLine{"QT_Sheet_WriteStr ( $sheet ; 0 ; 0 ; \"Total\" )",
                              "C(QT_Sheet_WriteStr;V(sheet);N(0);N(0);T(\"Total\"))"},
                    ValidLine{"F(G(1;H);\"x\")", "C(F;C(G;N(1);C(H));T(\"x\"))"},
                    ValidLine{"\tF ( a_1 ( ) ; $v2 )\r", "C(F;C(a_1);V(v2))"},
                    ValidLine{"$s = QT_Book_AddSheet ( $book ; \"Data ; (1)\" )",
                              "$s=C(QT_Book_AddSheet;V(book);T(\"Data ; (1)\"))"}));

// A number reads as the nearest double, exactly as a full conversion reads it: checked against
// from_chars over decimals of every length up to and past the short form, with and without a fraction.
TEST(ScriptParser, NumbersReadAsTheNearestDouble) {
    std::vector<std::string> numbers = {"0",
                                        "-0",
                                        "-0.0",
                                        "+7",
                                        "5.",
                                        ".5",
                                        "000123.4500",
                                        "999999999999999",
                                        "9999999999999999",
                                        "0.000000000000001",
                                        "123456789012345",
                                        "1234567890.12345",
                                        "1234567890.123456",
                                        "9007199254740993",
                                        "0.1",
                                        "0.3",
                                        "2.675",
                                        "1.005"};
    // Another fixed-seed linear congruential sequence. next() returns its upper 31 bits.
    uint64_t state = 0x2545F4914F6CDD1Du;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 33;
    };
    for (int i = 0; i < 20000; ++i) {
        // Each number has between 1 and 18 digits.
        const size_t length = 1 + next() % 18;
        std::string digits;
        for (size_t d = 0; d < length; ++d) digits += static_cast<char>('0' + next() % 10);
        // The point position is 0 to length + 1. A 0 puts the point first, length puts it last,
        // and length + 1 leaves it out.
        const size_t point = next() % (length + 2);  // past the end: no point
        if (point <= length) digits.insert(point, ".");
        if (digits == ".") digits = "0";
        // About half of the numbers get a minus sign.
        numbers.push_back((next() % 2 == 0 ? "-" : "") + digits);
    }
    for (const std::string& number : numbers) {
        const auto statement = sim::ParseLine(number, 1);
        ASSERT_TRUE(statement.has_value()) << number;
        // from_chars does not accept a leading '+', so the sign is stripped for the reference
        // value only.
        const std::string_view unsigned_ = number[0] == '+' ? std::string_view(number).substr(1) : number;
        double expected = 0;
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), expected);
        // memcmp compares the bits, so the sign of zero must match too and no rounding slack is
        // allowed.
        ASSERT_EQ(std::memcmp(&statement->expr.number, &expected, sizeof expected), 0)
            << number << " read as " << statement->expr.number;
    }
}

TEST(ScriptParser, SkipsBlankAndCommentLines) {
    // Blank, whitespace-only, comment and CR-only lines all give no statement rather than an
    // error.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        EXPECT_FALSE(sim::ParseLine(line, 1).has_value()) << "'" << line << "'";
    }
}

struct InvalidLine {
    const char* line;
    int column;
    const char* message;  // a part of the message
};

void PrintTo(const InvalidLine& c, std::ostream* os) {
    *os << Printable(c.line);
}

class InvalidLines : public testing::TestWithParam<InvalidLine> {};

// ParseError carries the line and the column separately, and what() starts with "line L, column C:
// ".
TEST_P(InvalidLines, NameLineAndColumn) {
    try {
        sim::ParseLine(GetParam().line, 7);
        FAIL() << "accepted: " << GetParam().line;
    } catch (const sim::ParseError& error) {
        EXPECT_EQ(error.line(), 7);
        EXPECT_EQ(error.column(), GetParam().column) << error.what();
        // detail() is the message without its location prefix.
        EXPECT_NE(error.detail().find(GetParam().message), std::string::npos) << error.what();
        const std::string located = "line 7, column " + std::to_string(GetParam().column) + ": ";
        EXPECT_EQ(std::string(error.what()).rfind(located, 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, InvalidLines,
    testing::Values(
        InvalidLine{"F ( 1 ; 2", 10, "expected ';' or ')'"}, InvalidLine{"F ( 1 2 )", 7, "unexpected '2'"},
        InvalidLine{"F ( 1 ; )", 9, "expected a number, a text"},
        InvalidLine{"F ( ; 1 )", 5, "unexpected ';'"}, InvalidLine{"\"open text", 1, "not closed"},
        InvalidLine{"F ( \"a\\nb\" )", 7, "unknown escape"}, InvalidLine{"$ = 3", 2, "variable name"},
        InvalidLine{"$x =", 5, "expected a number"}, InvalidLine{"$x = 1 2", 8, "after the expression"},
        InvalidLine{"QT_Version )", 12, "unexpected ')'"}, InvalidLine{"-", 1, "malformed number"},
        InvalidLine{"1e", 1, "exponent"}, InvalidLine{"12abc", 3, "in a number"},
        InvalidLine{"1.2.3", 4, "in a number"}, InvalidLine{"1e999", 1, "out of range"},
        InvalidLine{"@", 1, "unexpected '@'"},
        // Columns count characters: the é before the error is one column, not two.
        InvalidLine{"F ( \"\xC3\xA9\" ; \xC2\xB6 )", 11, "unexpected '\xC2\xB6'"}));

TEST(ScriptParser, RefusesNestingDeepEnoughToExhaustTheStack) {
    std::string line;
    // 100000 nested calls must end in a ParseError rather than a recursion that exhausts the
    // stack.
    for (int i = 0; i < 100000; ++i) line += "F(";
    EXPECT_THROW(sim::ParseLine(line, 1), sim::ParseError);
}

TEST(ScriptReader, KeepsLineNumbersAcrossSkippedLines) {
    std::istringstream script("# header\n\n$a = 1\r\nF ( $a )\n");
    sim::ScriptReader reader(script, "s");
    const sim::Statement* first = reader.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->line, 3);
    EXPECT_EQ(Show(*first), "$a=N(1)");
    const sim::Statement* second = reader.Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->line, 4);
    EXPECT_EQ(second->expr.column, 1);
    // Columns are kept per expression: F at 1, and its argument $a at 5.
    EXPECT_EQ(second->expr.args.at(0).column, 5);
    EXPECT_EQ(reader.Next(), nullptr);
    // Next keeps returning nullptr after the end.
    EXPECT_EQ(reader.Next(), nullptr);

    std::istringstream broken("F\n\nG ( 1 ;\nH\n");
    sim::ScriptReader brokenReader(broken, "s");
    ASSERT_NE(brokenReader.Next(), nullptr);
    try {
        brokenReader.Next();
        FAIL() << "accepted an unclosed call";
    } catch (const sim::ParseError& error) {
        EXPECT_EQ(error.line(), 3);
        EXPECT_EQ(error.column(), 8);
    }
}

// A final line with no newline is still read as a statement.
TEST(ScriptReader, ALastLineWithoutLineEndIsRead) {
    std::istringstream script("F ( 1 )\nG ( \"x\" )");
    sim::ScriptReader reader(script, "s");
    ASSERT_NE(reader.Next(), nullptr);
    const sim::Statement* last = reader.Next();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Show(*last), "C(G;T(\"x\"))");
    EXPECT_EQ(reader.Next(), nullptr);
}

TEST(ScriptReader, AStreamThatFailsIsAnErrorNotAnEnd) {
    std::istringstream script("F\n");
    // With badbit set, Next throws a runtime_error naming the script given to the constructor
    // instead of reporting the end.
    script.setstate(std::ios::badbit);
    sim::ScriptReader reader(script, "broken.fmcalc");
    try {
        reader.Next();
        FAIL() << "a failed stream read as the end of the script";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "cannot read script broken.fmcalc");
    }
}

// What an expression holds beyond its kind: a number's text or a non-call's arguments, anywhere in the tree.
std::string Leftovers(const sim::Expr& expr) {
    std::string found;
    // A number must not carry text.
    if (expr.kind == sim::Expr::Kind::Number && !expr.text.empty())
        found += " text of a number: " + expr.text;
    // Only a call may hold arguments, checked at every level of the tree.
    if (expr.kind != sim::Expr::Kind::Call && !expr.args.empty()) found += " arguments of a non-call";
    for (const sim::Expr& arg : expr.args) found += Leftovers(arg);
    return found;
}

// Each statement is parsed into the one before it: nothing of an earlier line (its arguments, its texts,
// its assignment) may show through in a later one, whatever the order of shapes.
TEST(ScriptReader, ALineParsedIntoTheLastOneKeepsNothingOfIt) {
    // The lines alternate between longer and shorter shapes: more arguments before fewer, a long
    // text before a short one, assignments before plain lines. A field that was not reset would
    // therefore show up in the next statement.
    const ValidLine lines[] = {
        {"$s = QT_Sheet_WriteNum ( $sheet ; 1 ; 2 ; 3.5 )",
         "$s=C(QT_Sheet_WriteNum;V(sheet);N(1);N(2);N(3.5))"},
        {"F ( 7 )", "C(F;N(7))"},
        {"G ( H ( \"long text that does not fit a short string\" ; 1 ) ; $v )",
         "C(G;C(H;T(\"long text that does not fit a short string\");N(1));V(v))"},
        {"G ( \"a\" ; 2 )", "C(G;T(\"a\");N(2))"},
        {"G", "C(G)"},
        {"\"text\"", "T(\"text\")"},
        {"$x = 4", "$x=N(4)"},
        {"G ( F ( 1 ) )", "C(G;C(F;N(1)))"},
        {"G ( 5 )", "C(G;N(5))"},
        {"$x", "V(x)"},
        {"G ( 1 ; F ( ) ; 3 )", "C(G;N(1);C(F);N(3))"},
        {"G ( $a ; \"b\" ; F ( 2 ; 3 ) )", "C(G;V(a);T(\"b\");C(F;N(2);N(3)))"},
        {"G ( 1 ; 2 ; 3 )", "C(G;N(1);N(2);N(3))"},
    };
    std::string script;
    for (const ValidLine& line : lines) script += std::string(line.line) + "\n";
    std::istringstream in(script);
    sim::ScriptReader reader(in, "s");
    for (const ValidLine& line : lines) {
        const sim::Statement* statement = reader.Next();
        ASSERT_NE(statement, nullptr) << line.line;
        EXPECT_EQ(Show(*statement), line.parsed) << line.line;
        // Leftovers checks the fields that Show does not print.
        EXPECT_EQ(Leftovers(statement->expr), "") << line.line;
    }
    EXPECT_EQ(reader.Next(), nullptr);
}

}  // namespace
