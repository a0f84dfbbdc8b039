// Fuzz target for the XLS reader. The input's first byte picks what the rest is: an even byte makes it
// a whole file (the compound file container first), an odd byte makes it the Workbook stream of a valid
// container (so the fuzzer spends its time in the record reader and the workbook reader). Every load
// must either succeed, and the workbook then saves and loads again, or refuse with an XlsError.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "model/book.h"
#include "xls/cfb_writer.h"
#include "xls/xls_codec.h"
#include "xls/xls_error.h"

namespace {

struct Released {
    void operator()(kit::IBookT* book) const { book->Release(); }
};

bool Load(std::span<const uint8_t> bytes, kit::IBookT* book) {
    try {
        kit::xls::ReadWorkbook(bytes, {}, *static_cast<kit::Book*>(book));
        return true;
    } catch (const kit::xls::XlsError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file;
    if (data[0] % 2 == 0) {
        file.assign(rest.begin(), rest.end());
    } else {
        const kit::xls::StreamToWrite streams[] = {{u"Workbook", rest}};
        file = kit::xls::WriteCompoundFile(streams);
    }
    std::unique_ptr<kit::IBookT, Released> book(kit::CreateXlsBook());
    if (!Load(file, book.get())) return 0;
    // What was read saves, and the saved file reads back.
    const std::vector<uint8_t> saved = kit::xls::WriteWorkbook(*static_cast<kit::Book*>(book.get()));
    std::unique_ptr<kit::IBookT, Released> again(kit::CreateXlsBook());
    if (!Load(saved, again.get()) || again->SheetCount() != book->SheetCount()) std::abort();
    return 0;
}
