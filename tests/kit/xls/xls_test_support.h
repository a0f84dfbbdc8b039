// Shared helpers of the XLS codec tests: workbooks that release themselves, saving and loading through
// the codec, temporary folders and the xlrd peer script.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/font.h"
#include "kit/format.h"
#include "kit/sheet.h"
#include "model/book.h"
#include "model/message_text.h"
#include "xls/xls_codec.h"
#include "xls/xls_error.h"

namespace kit::xls::testing {

// A unique_ptr deleter that releases a book. It skips null, so an empty or moved-from BookPtr
// destroys without a call.
struct BookReleaser {
    void operator()(IBookT* book) const {
        if (book) book->Release();
    }
};
using BookPtr = std::unique_ptr<IBookT, BookReleaser>;

inline BookPtr NewXlsBook() {
    return BookPtr(CreateXlsBook());
}

// The static_cast assumes the interface pointer came from CreateXlsBook and really is a Book; any
// other implementation would make this undefined.
inline Book& Model(IBookT* book) {
    return *static_cast<Book*>(book);
}

inline std::vector<uint8_t> Save(IBookT* book) {
    return WriteWorkbook(Model(book));
}

// ReadWorkbook fills a freshly created book. If it throws, the exception leaves this function and
// the BookPtr releases the half-filled book.
inline BookPtr Load(const std::vector<uint8_t>& bytes, const ReadOptions& options = {}) {
    BookPtr book = NewXlsBook();
    ReadWorkbook(bytes, options, Model(book.get()));
    return book;
}

inline BookPtr RoundTrip(IBookT* book) {
    return Load(Save(book));
}

// The message of the refusal to load `bytes`, or "loaded".
inline std::string LoadRefusal(const std::vector<uint8_t>& bytes) {
    // Only XlsError is caught; any other exception escapes to the test as an error.
    try {
        Load(bytes);
    } catch (const XlsError& e) {
        return e.what();
    }
    return "loaded";
}

// Null becomes "(null)" so that expectations on a missing text fail with a readable value rather
// than crashing.
inline std::string Utf8(const char16_t* text) {
    return text ? MessageText(text) : std::string("(null)");
}

inline std::u16string Text(const char16_t* text) {
    return text ? std::u16string(text) : u"(null)";
}

class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why it needs the string's
        // writable buffer; the folder is only taken once that succeeds.
        std::string templ = (std::filesystem::temp_directory_path() / "hq_xls_XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = templ;
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The istreambuf_iterator pair copies every byte unformatted; a file that cannot be opened
    // gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs a Python script of this folder with the Debian interpreter (which has xlrd); gives its exit status
// and fills *output with what it printed.
inline int RunPython(const std::string& script, const std::vector<std::string>& args, std::string* output,
                     const TempDir& dir) {
    // The interpreter and the script folder come from the HQ_PYTHON3 and HQ_XLS_TEST_DIR macros.
    // Each path and argument is wrapped in single quotes for the shell.
    std::string command = std::string(HQ_PYTHON3) + " '" + HQ_XLS_TEST_DIR + "/" + script + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    const std::string outPath = dir.File("python_output.txt");
    // stderr is sent to the same file, so a Python traceback reaches *output and shows up in the
    // test's failure message.
    command += " > '" + outPath + "' 2>&1";
    // The status is std::system's raw value; callers only compare it with 0 for success.
    const int status = std::system(command.c_str());
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
    return status;
}

}  // namespace kit::xls::testing
