// The fmhost script parser: what each kind of line becomes, and where its syntax errors point.
#include "sim/script_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// A compact picture of a parsed expression: N(1.5) T("a") V(x) C(Name;args...).
std::string Show(const sim::Expr& expr) {
    switch (expr.kind) {
        case sim::Expr::Kind::Number: {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "N(%.17g)", expr.number);
            return buffer;
        }
        case sim::Expr::Kind::Text:
            return "T(\"" + expr.text + "\")";
        case sim::Expr::Kind::Variable:
            return "V(" + expr.text + ")";
        case sim::Expr::Kind::Call: {
            std::string shown = "C(" + expr.text;
            for (const auto& arg : expr.args) shown += ";" + Show(arg);
            return shown + ")";
        }
    }
    return "?";
}

std::string Show(const sim::Statement& statement) {
    return (statement.assignTo ? "$" + *statement.assignTo + "=" : std::string()) + Show(statement.expr);
}

struct ValidLine {
    const char* line;
    const char* parsed;
};

// Test names show the line, with control characters and non-ASCII bytes escaped.
std::string Printable(const char* line) {
    std::string shown;
    for (const char* p = line; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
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
void PrintTo(const ValidLine& c, std::ostream* os) {
    *os << Printable(c.line);
}

class ValidLines : public testing::TestWithParam<ValidLine> {};

TEST_P(ValidLines, ParseToTheExpectedTree) {
    auto statement = sim::ParseLine(GetParam().line, 4);
    ASSERT_TRUE(statement.has_value()) << GetParam().line;
    EXPECT_EQ(Show(*statement), GetParam().parsed);
    EXPECT_EQ(statement->line, 4);
}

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

TEST(ScriptParser, SkipsBlankAndCommentLines) {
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

TEST_P(InvalidLines, NameLineAndColumn) {
    try {
        sim::ParseLine(GetParam().line, 7);
        FAIL() << "accepted: " << GetParam().line;
    } catch (const sim::ParseError& error) {
        EXPECT_EQ(error.line(), 7);
        EXPECT_EQ(error.column(), GetParam().column) << error.what();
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
    for (int i = 0; i < 100000; ++i) line += "F(";
    EXPECT_THROW(sim::ParseLine(line, 1), sim::ParseError);
}

TEST(ScriptParser, ScriptKeepsLineNumbersAcrossSkippedLines) {
    auto statements = sim::ParseScript("# header\n\n$a = 1\r\nF ( $a )\n");
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].line, 3);
    EXPECT_EQ(statements[1].line, 4);
    EXPECT_EQ(statements[1].expr.column, 1);
    EXPECT_EQ(statements[1].expr.args.at(0).column, 5);

    try {
        sim::ParseScript("F\n\nG ( 1 ;\n");
        FAIL() << "accepted an unclosed call";
    } catch (const sim::ParseError& error) {
        EXPECT_EQ(error.line(), 3);
        EXPECT_EQ(error.column(), 8);
    }
}

}  // namespace
