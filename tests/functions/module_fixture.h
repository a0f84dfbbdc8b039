// A started module behind the host stand-in, and the small vocabulary the function tests share:
// argument values, calls by name, the thread's last error, and workbooks with sheets.
#pragma once

#include <fmwrapper/host.h>
#include <gtest/gtest.h>
#include <sim/host.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hqtest {

inline fmx_Data Num(double value) {
    return fmwrapper::NumberValue(value);
}
inline fmx_Data Txt(const std::string& utf8) {
    return fmwrapper::TextValue(fmwrapper::Utf8ToUtf16(utf8));
}

// A container of the given streams, in order.
inline fmx_Data Container(const std::vector<fmx_Stream>& streams) {
    fmx_BinaryData data;
    data.streams = streams;
    return fmwrapper::ContainerValue(data);
}
inline fmx_Stream Stream(const char (&type)[5], std::vector<uint8_t> bytes) {
    fmx_Stream stream;
    for (int i = 0; i < 4; ++i) stream.type[i] = type[i];
    stream.bytes = std::move(bytes);
    return stream;
}

struct LastErrorSeen {
    double code = 0;
    std::string message;
};

inline bool IsUntouched(const fmx_Data& result) {
    return result.kind == fmx_Data::Kind::Empty;
}

inline std::string TextOf(const fmx_Data& result) {
    EXPECT_EQ(result.kind, fmx_Data::Kind::Text);
    return fmwrapper::Utf16ToUtf8(result.text.units);
}

inline double NumberOf(const fmx_Data& result) {
    EXPECT_EQ(result.kind, fmx_Data::Kind::Number);
    return result.number.value;
}

// The "FILE" stream of a container result.
inline std::vector<uint8_t> FileBytesOf(const fmx_Data& result) {
    EXPECT_EQ(result.kind, fmx_Data::Kind::Container);
    const fmx_Stream* file = fmwrapper::FindContainerStream(result.container, {{'F', 'I', 'L', 'E'}});
    if (file == nullptr) {
        ADD_FAILURE() << "no FILE stream";
        return {};
    }
    return file->bytes;
}

// A workbook kind, for tests that run over both file formats.
struct BookKind {
    const char* name;                // for test names: "Xlsx", "Xls"
    const char* create;              // the function that makes a workbook of the kind
    const char* extension;           // of its files
    std::vector<uint8_t> signature;  // the first bytes of its files
};

inline const BookKind kXlsxKind{"Xlsx", "QT_XlCreateXMLBook", ".xlsx", {'P', 'K', 3, 4}};
inline const BookKind kXlsKind{
    "Xls", "QT_XlCreateBook", ".xls", {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}};

inline std::string KindName(const ::testing::TestParamInfo<BookKind>& info) {
    return info.param.name;
}

class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fmwrapper::ClearFaults();
        host_ = std::make_unique<sim::Host>(HQ_MODULE_PATH);
        host_->Init();
    }
    // Workbooks live until they are released; release every one the test made (a second release of
    // one the test released itself just fails).
    void TearDown() override {
        fmwrapper::ClearFaults();
        for (double book : books_) host_->Call("QT_Book_Release", {Num(book)});
        host_.reset();
    }

    sim::CallOutcome Call(const std::string& name, std::vector<fmx_Data> args = {}) {
        return host_->Call(name, std::move(args));
    }

    // A call that must succeed with code 0; gives its result.
    fmx_Data Ok(const std::string& name, std::vector<fmx_Data> args = {}) {
        sim::CallOutcome outcome = Call(name, std::move(args));
        EXPECT_EQ(outcome.code, 0) << name << " failed: " << LastError().message;
        return outcome.result;
    }
    double OkNumber(const std::string& name, std::vector<fmx_Data> args = {}) {
        return NumberOf(Ok(name, std::move(args)));
    }
    std::string OkText(const std::string& name, std::vector<fmx_Data> args = {}) {
        return TextOf(Ok(name, std::move(args)));
    }

    // A call that must fail: the host sees -1 and no result; gives the last error it left.
    LastErrorSeen Fails(const std::string& name, std::vector<fmx_Data> args = {}) {
        const sim::CallOutcome outcome = Call(name, std::move(args));
        EXPECT_EQ(outcome.code, -1) << name;
        EXPECT_TRUE(IsUntouched(outcome.result)) << name << " set a result on failure";
        return LastError();
    }

    LastErrorSeen LastError() {
        LastErrorSeen seen;
        seen.code = host_->Call("QT_GetLastError", {}).result.number.value;
        seen.message = fmwrapper::Utf16ToUtf8(host_->Call("QT_GetLastErrorMessage", {}).result.text.units);
        return seen;
    }

    double NewXmlBook() { return Track(OkNumber("QT_XlCreateXMLBook")); }
    double NewXlsBook() { return Track(OkNumber("QT_XlCreateBook")); }
    double NewBook(const BookKind& kind) { return Track(OkNumber(kind.create)); }

  public:
    // Releases the workbook when the test ends.
    double Track(double book) {
        books_.push_back(book);
        return book;
    }

  protected:
    double AddSheet(double book, const std::string& name) {
        return OkNumber("QT_Book_AddSheet", {Num(book), Txt(name)});
    }

    std::unique_ptr<sim::Host> host_;
    std::vector<double> books_;
};

// A workbook of the XLSX kind with one sheet "Data", made fresh for each test.
class SheetTest : public ModuleTest {
  protected:
    void SetUp() override {
        ModuleTest::SetUp();
        book_ = NewXmlBook();
        sheet_ = AddSheet(book_, "Data");
    }

    std::vector<fmx_Data> At(double row, double col, std::vector<fmx_Data> more = {}) {
        std::vector<fmx_Data> args{Num(sheet_), Num(row), Num(col)};
        for (auto& value : more) args.push_back(std::move(value));
        return args;
    }

    double book_ = 0;
    double sheet_ = 0;
};

}  // namespace hqtest
