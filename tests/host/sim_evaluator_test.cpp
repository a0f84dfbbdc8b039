// Evaluating script lines against the test module: nesting, variables and what stops a script.
#include "sim/evaluator.h"
#include "sim/output_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Each test gets its own fixture, so each starts with a newly loaded Host and an Evaluator built
// on it. SetUp runs Init first, so the module's functions are registered before any line is
// evaluated.
class EvaluatorTest : public testing::Test {
  protected:
    void SetUp() override { host_.Init(); }

    sim::LineOutcome Run(const std::string& line) {
        auto statement = sim::ParseLine(line, 1);
        if (!statement) throw std::logic_error("not a statement: " + line);
        return evaluator_.Run(*statement);
    }
    // Renders an outcome as "code value". For example, TM_Add ( 2 ; 3.25 ) gives "0 5.25", and a
    // failed call whose result was never set gives "-1 (no result)".
    std::string Shown(const std::string& line) {
        sim::LineOutcome outcome = Run(line);
        return std::to_string(outcome.code) + " " + sim::FormatValue(outcome.value);
    }
    // Only ScriptError is caught and turned into its message. Any other exception passes on and
    // fails the test, and a line that runs returns "(no error)".
    std::string ErrorOf(const std::string& line) {
        try {
            Run(line);
        } catch (const sim::ScriptError& error) {
            return error.what();
        }
        return "(no error)";
    }

    // Members are built in declaration order, and evaluator_ is built from host_, so host_ must
    // stay declared above it.
    sim::Host host_{HQ_TEST_MODULE_PATH};
    sim::Evaluator evaluator_{host_};
};

TEST_F(EvaluatorTest, LiteralsAndCalls) {
    EXPECT_EQ(Shown("-1.5"), "0 -1.5");
    // The literal is split so that the hex escape \xB6 does not swallow the following b, which is
    // also a hex digit.
    EXPECT_EQ(Shown("\"a\xC2\xB6"
                    "b\""),
              "0 a\xC2\xB6"
              "b");
    EXPECT_EQ(Shown("TM_Add ( 2 ; 3.25 )"), "0 5.25");
    // Nested calls are evaluated as arguments. The expected 45 means TM_k_ANSWER, called without
    // parentheses, yields 42 here.
    EXPECT_EQ(Shown("TM_Add ( TM_Add ( 1 ; 2 ) ; TM_k_ANSWER )"), "0 45");
    EXPECT_EQ(Shown("TM_Upper ( \"abc\" )"), "0 ABC");
    // A bare name is still a call. TM_Fail returns code -1 and leaves the result untouched.
    EXPECT_EQ(Shown("TM_Fail"), "-1 (no result)");
}

TEST_F(EvaluatorTest, AssignmentKeepsTheValueForLaterLines) {
    // An assignment shows the assigned value together with the code of the call that produced it.
    EXPECT_EQ(Shown("$sum = TM_Add ( 1 ; 2 )"), "0 3");
    ASSERT_NE(evaluator_.Variable("sum"), nullptr);
    EXPECT_EQ(Shown("TM_Add ( $sum ; $sum )"), "0 6");
    // Using $sum as an argument twice did not change it.
    EXPECT_EQ(Shown("$sum"), "0 3");
    // Assigning again replaces the value and may change its kind, here from number to text.
    EXPECT_EQ(Shown("$sum = \"text now\""), "0 text now");
    EXPECT_EQ(Shown("TM_Upper ( $sum )"), "0 TEXT NOW");
}

TEST_F(EvaluatorTest, FailedNestedCallHandsOnItsEmptyResult) {
    // TM_Fail leaves its result untouched; TM_Upper then reads an empty value as an empty text.
    EXPECT_EQ(Shown("TM_Upper ( TM_Fail )"), "0 ");
    // TM_Count counts its arguments (40 arguments give 40 in the host test), so two empty values
    // still count as 2.
    EXPECT_EQ(Shown("TM_Count ( TM_Fail ; TM_Fail )"), "0 2");
    // An assignment of a failed call stores the empty value too.
    EXPECT_EQ(Shown("$nothing = TM_Fail ( 7 )"), "-1 (no result)");
    // The stored value keeps the Empty kind; it is not turned into a number or a text.
    EXPECT_EQ(evaluator_.Variable("nothing")->kind, fmx_Data::Kind::Empty);
}

TEST_F(EvaluatorTest, WhatStopsAScriptNamesThePosition) {
    // Column 14 is where TM_Nope starts inside the argument list, so the error points at the
    // innermost failing expression, not at the outer call.
    EXPECT_EQ(ErrorOf("TM_Add ( 1 ; TM_Nope )"), "line 1, column 14: unknown function TM_Nope");
    // A wrong argument count points at the call itself, column 1.
    EXPECT_EQ(ErrorOf("TM_Add ( 1 )"), "line 1, column 1: TM_Add expects 2 arguments, got 1");
    // Column 12 is the $ of the variable.
    EXPECT_EQ(ErrorOf("TM_Upper ( $never )"), "line 1, column 12: $never has no value: assign it first");
    EXPECT_EQ(ErrorOf("HostFile"), "line 1, column 1: HostFile expects 1 argument ( path ), got 0");
    // A number where a path is expected is refused before any file is touched.
    EXPECT_EQ(ErrorOf("HostFile ( 3 )"), "line 1, column 1: HostFile expects a file path as a text");
    // An empty text is refused in the same way as a value that is not a text.
    EXPECT_EQ(ErrorOf("HostExport ( 1 ; \"\" )"),
              "line 1, column 1: HostExport expects a file path as a text");
    // Checked with find, so the message may carry more text around the path.
    EXPECT_NE(ErrorOf("HostFile ( \"/nonexistent/x.png\" )").find("HostFile: cannot open /nonexistent/x.png"),
              std::string::npos);
    // An unknown function stops the line before its arguments run (TM_Fail would record 3).
    EXPECT_EQ(Shown("TM_Add ( 0 ; 0 )"), "0 0");
    EXPECT_EQ(ErrorOf("TM_Nope ( TM_Fail ( 3 ) )"), "line 1, column 1: unknown function TM_Nope");
    // Still 0, so the TM_Fail ( 3 ) nested in the rejected call never ran.
    EXPECT_EQ(Shown("QT_GetLastError"), "0 0");
    // An assignment that fails assigns nothing.
    EXPECT_EQ(ErrorOf("$v = TM_Nope"), "line 1, column 6: unknown function TM_Nope");
    // When the right side throws, no variable is created, not even an empty one.
    EXPECT_EQ(evaluator_.Variable("v"), nullptr);
}

// A file is read into a container, passed through the module, kept in a variable, and written back
// out byte for byte.
TEST_F(EvaluatorTest, HostHelpersTakeContainersThroughTheModule) {
    const std::string dir = testing::TempDir();
    const std::string source = dir + "/sim_evaluator_in.gif";
    const std::string target = dir + "/sim_evaluator_out.gif";
    { std::ofstream(source, std::ios::binary) << "GIF89a\x01\x02"; }
    const std::string shown = Shown("$c = TM_Passthrough ( HostFile ( \"" + source + "\" ) )");
    // rfind at position 0 checks that the shown text starts with this prefix.
    EXPECT_EQ(shown.rfind("0 container FNAM=", 0), 0u) << shown;
    // GIFf=8 is the eight bytes written above, and the name is the file's own name without its
    // directory.
    EXPECT_NE(shown.find(" GIFf=8 sim_evaluator_in.gif"), std::string::npos) << shown;
    const fmx_Data* kept = evaluator_.Variable("c");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->kind, fmx_Data::Kind::Container);
    // HostExport answers 1 when it has written the file.
    EXPECT_EQ(Shown("HostExport ( $c ; \"" + target + "\" )"), "0 1");
    std::ifstream in(target, std::ios::binary);
    std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, "GIF89a\x01\x02");
    std::remove(source.c_str());
    std::remove(target.c_str());
}

}  // namespace
