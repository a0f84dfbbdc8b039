// The sample workbook of scripts/libreoffice-xls-pictures-check, written by our XLS codec: pictures of
// several formats placed in each position mode, one picture shown twice, pictures on two sheets and
// beside comments, and a sheet of metafiles (EMF, WMF) and a TIFF.
//
//     libreoffice-xls-pictures-samples PICTURES_DIR OUTDIR
//
// reads the small pictures of PICTURES_DIR (tests/kit/fixtures/pictures) and writes OUTDIR/pictures.xls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "model/book.h"
#include "xls/xls_codec.h"

namespace {

using namespace kit;

// With this deleter the unique_ptr hands the book back through Release, not delete, on every exit,
// including when Check throws.
struct ReleaseBook {
    void operator()(IBookT* book) const { book->Release(); }
};
using BookPtr = std::unique_ptr<IBookT, ReleaseBook>;

// Reads the book's message after a batch of calls, so a failure is reported under the batch's
// name, not the exact call. Anything but "ok" becomes a runtime_error that main prints before
// returning 1.
void Check(IBookT& book, const std::string& what) {
    if (std::string(book.ErrorMessage()) != "ok") throw std::runtime_error(what + ": " + book.ErrorMessage());
}

// Reads the whole file as raw bytes. An unreadable file yields no bytes, and whatever the kit
// answers to that is raised by Check under the file's path.
int32_t AddPicture(IBookT& book, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int32_t id = book.AddPicture2(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Check(book, path.string());
    return id;
}

void WritePictures(const std::filesystem::path& pictures, const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    // The pictures must be in the book before any SetPicture2 call, since those calls take the ids
    // returned here.
    const int32_t png = AddPicture(*book, pictures / "red-40x24-96dpi.png");
    const int32_t jpeg = AddPicture(*book, pictures / "red-48x36-72dpi.jpg");
    const int32_t bmp = AddPicture(*book, pictures / "red-33x17.bmp");

    ISheetT* first = book->AddSheet(u"Pictures", nullptr);
    first->WriteComment(0, 0, u"a note beside the pictures", u"HalvonQuelt", 129, 75);
    // The three placements on this sheet each use a different Position mode. Only this one passes
    // explicit sizes, while the others pass -1, -1.
    first->SetPicture2(2, 1, png, 80, 48, 5, 3, Position::MoveAndSize);
    first->SetPicture2(10, 4, jpeg, -1, -1, 0, 0, Position::OnlyMove);
    first->SetPicture2(20, 0, bmp, -1, -1, 7, 2, Position::Absolute);
    first->WriteComment(12, 8, u"a second note", u"HalvonQuelt", 129, 75);
    Check(*book, "sheet Pictures");

    ISheetT* second = book->AddSheet(u"Second", nullptr);
    second->WriteNum(0, 0, 1, nullptr);
    // The same png id as on the first sheet, so one picture is shown on two sheets.
    second->SetPicture2(1, 3, png, -1, -1, 0, 0, Position::MoveAndSize);
    // This uses SetPicture, which takes one double where SetPicture2 takes two sizes.
    second->SetPicture(6, 2, jpeg, 2.0, 0, 0, Position::MoveAndSize);
    Check(*book, "sheet Second");

    ISheetT* metafiles = book->AddSheet(u"Metafiles", nullptr);
    // Each metafile and the TIFF is added inline, since its id is used only once.
    metafiles->SetPicture2(1, 1, AddPicture(*book, pictures / "frame-192x96.emf"), -1, -1, 0, 0,
                           Position::MoveAndSize);
    metafiles->SetPicture2(10, 1, AddPicture(*book, pictures / "box-2x1in.wmf"), -1, -1, 0, 0,
                           Position::MoveAndSize);
    metafiles->SetPicture2(20, 1, AddPicture(*book, pictures / "grey-20x10.tif"), -1, -1, 0, 0,
                           Position::MoveAndSize);
    Check(*book, "sheet Metafiles");

    // The static_cast depends on CreateXlsBook returning an object that really is a Book.
    const std::vector<uint8_t> bytes = xls::WriteWorkbook(static_cast<Book&>(*book));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through write, so this one test covers both a
    // failed open and a failed write.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Exit code 2 means wrong usage, 1 means any exception, and 0 means the file was written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURES_DIR OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[2];
        // Creates OUTDIR and its parents if needed. An existing directory is fine.
        std::filesystem::create_directories(dir);
        WritePictures(argv[1], dir / "pictures.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xls-pictures-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
