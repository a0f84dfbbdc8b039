// Every registered function of the six families, called through the host with a bad argument 0:
// a handle that names no object (0, a number never issued, a negative number, a handle of a released
// workbook) gives code 10 with the not-found message of the family's kind, and a handle of any other
// kind gives -2 naming both kinds. Either way no result is set, no handle is spent and the kit is not
// called. The functions are taken from what the module registered, so a new row is covered at once.
#include <map>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace hqtest {
namespace {

const struct {
    const char* prefix;
    const char* kind;
} kFamilies[] = {
    {"QT_Book_", "Book"}, {"QT_Sheet_", "Sheet"},           {"QT_Format_", "Format"},
    {"QT_Font_", "Font"}, {"QT_AutoFilter_", "AutoFilter"}, {"QT_FilterColumn_", "FilterColumn"},
};

struct FamilyFunction {
    std::string name;
    std::string kind;
    int16_t minArgs = 0;
};

std::vector<FamilyFunction> RegisteredFamilyFunctions() {
    std::vector<FamilyFunction> functions;
    for (const auto& [id, registration] : fmwrapper::RegistrationsSnapshot()) {
        const std::string name = fmwrapper::Utf16ToUtf8(registration.name);
        for (const auto& family : kFamilies) {
            if (name.rfind(family.prefix, 0) == 0)
                functions.push_back({name, family.kind, registration.minArgs});
        }
    }
    return functions;
}

std::string NotFound(const std::string& kind, double handle) {
    return kind + " object  #" + std::to_string(static_cast<long long>(handle)) + " not found";
}

class RegistrationSweep : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        functions_ = RegisteredFamilyFunctions();
        ASSERT_FALSE(functions_.empty());
        book_ = NewXmlBook();
    }

    // A handle of every kind that some registered function can make, all under one new workbook.
    std::map<std::string, double> HandlesOfEveryKind(double book) {
        std::map<std::string, double> handles{{"Book", book}};
        handles["Sheet"] = AddSheet(book, "Sweep");
        handles["Format"] = OkNumber("QT_Book_AddFormat", {Num(book)});
        handles["Font"] = OkNumber("QT_Book_AddFont", {Num(book)});
        if (host_->Find("QT_Sheet_AutoFilter") != nullptr) {
            handles["AutoFilter"] = OkNumber("QT_Sheet_AutoFilter", {Num(handles["Sheet"])});
            if (host_->Find("QT_AutoFilter_Column") != nullptr) {
                handles["FilterColumn"] =
                    OkNumber("QT_AutoFilter_Column", {Num(handles["AutoFilter"]), Num(0)});
            }
        }
        return handles;
    }

    // Argument 0 and zeros for the rest of the registered minimum: numbers, no objects, texts "0".
    static std::vector<fmx_Data> ArgumentsFor(const FamilyFunction& function, double handle) {
        std::vector<fmx_Data> args{Num(handle)};
        while (args.size() < static_cast<size_t>(function.minArgs)) args.push_back(Num(0));
        return args;
    }

    // A call whose check passes leaves the last error message empty, so a message afterwards is the
    // failure's own.
    void ClearMessage() { Ok("QT_Book_SheetCount", {Num(book_)}); }

    void ExpectFailure(const FamilyFunction& function, double handle, double code,
                       const std::string& message) {
        SCOPED_TRACE(function.name + " with handle " + std::to_string(static_cast<long long>(handle)));
        ClearMessage();
        const LastErrorSeen seen = Fails(function.name, ArgumentsFor(function, handle));
        EXPECT_EQ(seen.code, code);
        EXPECT_EQ(seen.message, message);
    }

    // What the workbook holds, to show the kit was not called.
    std::vector<double> Contents(double book) {
        return {OkNumber("QT_Book_SheetCount", {Num(book)}), OkNumber("QT_Book_FormatSize", {Num(book)}),
                OkNumber("QT_Book_FontSize", {Num(book)})};
    }

    std::vector<FamilyFunction> functions_;
    double book_ = 0;
};

TEST_F(RegistrationSweep, EveryFunctionWithoutItsObjectGivesCode10AndItsKindsMessage) {
    const double released = Track(OkNumber("QT_XlCreateXMLBook"));
    const std::map<std::string, double> gone = HandlesOfEveryKind(released);
    Ok("QT_Book_Release", {Num(released)});

    const double before = AddSheet(book_, "Before");
    for (const FamilyFunction& function : functions_) {
        for (const double handle : {0.0, 987654.0, -3.0}) {
            ExpectFailure(function, handle, 10, NotFound(function.kind, handle));
        }
        const auto releasedHandle = gone.find(function.kind);
        ASSERT_NE(releasedHandle, gone.end()) << "no function makes a handle of kind " << function.kind;
        ExpectFailure(function, releasedHandle->second, 10, NotFound(function.kind, releasedHandle->second));
    }
    EXPECT_EQ(AddSheet(book_, "After"), before + 1) << "a failed call spent a handle";
}

TEST_F(RegistrationSweep, EveryFunctionGivenAnotherKindGivesCodeMinus2) {
    const std::map<std::string, double> handles = HandlesOfEveryKind(book_);
    const std::vector<double> contents = Contents(book_);
    const double before = AddSheet(book_, "Before");
    for (const FamilyFunction& function : functions_) {
        for (const auto& [kind, handle] : handles) {
            if (kind == function.kind) continue;
            ExpectFailure(function, handle, -2, function.kind + " expected. Found " + kind);
        }
    }
    EXPECT_EQ(AddSheet(book_, "After"), before + 1) << "a failed call spent a handle";
    std::vector<double> expected = contents;
    expected[0] += 2;  // the two sheets added around the sweep
    EXPECT_EQ(Contents(book_), expected) << "a failed call reached the kit";
}

}  // namespace
}  // namespace hqtest
