// The sample workbook of scripts/libreoffice-xls-filters-check, written by our XLS codec: an auto-filter
// with value, top 10 and custom filter columns, and data validations of every type.
//
//     libreoffice-xls-filter-samples OUTDIR
//
// writes OUTDIR/filters-validations.xls.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/autofilter.h"
#include "kit/book.h"
#include "kit/factory.h"
#include "kit/sheet.h"
#include "libreoffice_xls_sample.h"
#include "model/book.h"
#include "xls/xls_codec.h"

namespace {

using namespace kit;

using xls_sample::BookPtr;
using xls_sample::Check;

// Each rule takes the next of a cycle of flags, message texts and error styles.
void Validation(IBookT& book, ISheetT& sheet, ValidationType type, ValidationOp op, int32_t rowFirst,
                int32_t rowLast, int32_t colFirst, int32_t colLast, const char16_t* value1,
                const char16_t* value2) {
    // The counter is shared by every call in the process, so each rule's settings depend on its
    // place in the call order.
    static int next = 0;
    const int n = next++;
    const ValidationErrStyle styles[] = {ValidationErrStyle::Stop, ValidationErrStyle::Warning,
                                         ValidationErrStyle::Information};
    // Example: n = 2 is even, so it has error texts, but 2 % 5 == 2 gives it no prompt, so its
    // title and prompt are empty. Its style is Information, from 2 % 3.
    const bool texts = n % 2 == 0;
    // LibreOffice shows no input message without a prompt text, so every rule that shows one has it.
    const bool prompt = n % 5 != 2;
    // The four booleans cycle with periods 3, 4, 5 and 3, so the fourteen rules cover each
    // combination more than once. A title is set only when there is both a prompt and texts.
    sheet.AddDataValidation(type, op, rowFirst, rowLast, colFirst, colLast, value1, value2, n % 3 != 1,
                            n % 4 == 1, prompt, n % 3 != 2, prompt && texts ? u"Title" : u"",
                            prompt ? u"Prompt \u00e4" : u"", texts ? u"Error title" : u"",
                            texts ? u"Error text" : u"", styles[n % 3]);
    Check(book, "a validation");
}

void WriteFiltersAndValidations(const std::filesystem::path& path) {
    BookPtr book(CreateXlsBook());
    ISheetT* sheet = book->AddSheet(u"Data", nullptr);
    ISheetT* lists = book->AddSheet(u"Lists", nullptr);
    Check(*book, "the sheets");
    const char16_t* regions[] = {u"North", u"South", u"East", u"West"};
    sheet->WriteStr(0, 0, u"Region", nullptr, CellType::String);
    sheet->WriteStr(0, 1, u"Units", nullptr, CellType::String);
    sheet->WriteStr(0, 2, u"Price", nullptr, CellType::String);
    sheet->WriteStr(0, 3, u"Code", nullptr, CellType::String);
    for (int32_t row = 1; row <= 20; ++row) {
        // Rows 1 to 4 get South, East, West and North, and the cycle then repeats.
        sheet->WriteStr(row, 0, regions[row % 4], nullptr, CellType::String);
        // Units are row * 3 mod 17, so they range over 0 to 16; for example, row 6 gives 18 mod 17
        // = 1.
        sheet->WriteNum(row, 1, row * 3 % 17, nullptr);
        sheet->WriteNum(row, 2, row * 1.5, nullptr);
        // Odd rows get "ab" and even rows get "cd", so the a* filter on column D matches the odd
        // rows.
        sheet->WriteStr(row, 3, row % 2 ? u"ab" : u"cd", nullptr, CellType::String);
    }
    // Lists!A1:A5 holds 1 to 5, the source that the second list rule refers to.
    for (int32_t row = 0; row < 5; ++row) lists->WriteNum(row, 0, row + 1, nullptr);
    Check(*book, "the cells");

    IAutoFilterT* filter = sheet->AutoFilter();
    // Covers the header row and the 20 data rows written above, in columns A to D.
    filter->SetRef(0, 20, 0, 3);
    filter->Column(0)->AddFilter(u"North");
    filter->Column(0)->AddFilter(u"East");
    filter->Column(1)->SetTop10(5, false, false);
    // Prices are row * 1.5, so keeping values from 3 up to below 20 keeps rows 2 (3.0) to 13
    // (19.5).
    filter->Column(2)->SetCustomFilter(Operator::GreaterThanOrEqual, u"3", Operator::LessThan, u"20", true);
    // LibreOffice keeps no two conditions joined by "or" (it drops the column), so the sample has one.
    filter->Column(3)->SetCustomFilter(Operator::Equal, u"a*", Operator::Equal, nullptr, false);
    Check(*book, "the auto-filter");

    // The rules sit in columns F to J, to the right of the filtered range.
    Validation(*book, *sheet, ValidationType::Whole, ValidationOp::Between, 1, 5, 5, 5, u"1", u"10");
    Validation(*book, *sheet, ValidationType::Decimal, ValidationOp::NotBetween, 1, 5, 6, 6, u"0.5", u"2.5");
    // Each single-operand operator gets its own cell in column F, in rows 6 to 11, below the
    // Between rule on rows 1 to 5.
    Validation(*book, *sheet, ValidationType::Whole, ValidationOp::Equal, 6, 6, 5, 5, u"3", nullptr);
    Validation(*book, *sheet, ValidationType::Whole, ValidationOp::NotEqual, 7, 7, 5, 5, u"3", nullptr);
    Validation(*book, *sheet, ValidationType::Decimal, ValidationOp::LessThan, 8, 8, 5, 5, u"3", nullptr);
    Validation(*book, *sheet, ValidationType::Decimal, ValidationOp::LessThanOrEqual, 9, 9, 5, 5, u"3",
               nullptr);
    Validation(*book, *sheet, ValidationType::Decimal, ValidationOp::GreaterThan, 10, 10, 5, 5, u"3",
               nullptr);
    Validation(*book, *sheet, ValidationType::Decimal, ValidationOp::GreaterThanOrEqual, 11, 11, 5, 5, u"3",
               nullptr);
    Validation(*book, *sheet, ValidationType::List, ValidationOp::Between, 1, 10, 7, 7, u"red,green,blue",
               nullptr);
    Validation(*book, *sheet, ValidationType::List, ValidationOp::Between, 1, 10, 8, 8, u"=Lists!$A$1:$A$5",
               nullptr);
    Validation(*book, *sheet, ValidationType::Date, ValidationOp::GreaterThan, 1, 1, 9, 9, u"DATE(2020,1,1)",
               nullptr);
    Validation(*book, *sheet, ValidationType::Time, ValidationOp::LessThan, 2, 2, 9, 9, u"0.75", nullptr);
    Validation(*book, *sheet, ValidationType::TextLength, ValidationOp::LessThanOrEqual, 3, 3, 9, 9, u"8",
               nullptr);
    // The formula is relative to the first cell of J5:J7, so each cell tests its own value for
    // evenness.
    Validation(*book, *sheet, ValidationType::Custom, ValidationOp::Between, 4, 6, 9, 9, u"MOD(J5,2)=0",
               nullptr);

    // The whole workbook is built in memory as one byte vector and then written in one call.
    const std::vector<uint8_t> bytes = xls::WriteWorkbook(static_cast<Book&>(*book));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // flush() returns the stream, which tests false if the file could not be opened or the write
    // failed.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    // The exit status is 2 for wrong usage, 1 for any exception and 0 on success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // create_directories also succeeds when the directory already exists, so reruns into the
        // same directory work.
        std::filesystem::create_directories(dir);
        WriteFiltersAndValidations(dir / "filters-validations.xls");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libreoffice-xls-filter-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
