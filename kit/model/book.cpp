// The workbook's life, its file operations (carried out by its FileOperations), its returned texts, the
// checks of object arguments, and the exchange of its content after a load.
#include "model/book.h"

#include "model/font.h"
#include "model/format.h"
#include "model/sheet.h"

namespace kit {

namespace {

// The refusal that every file operation gives when the workbook was built without FileOperations.
constexpr const char* kNoFiles = "this workbook cannot read or write files";

}  // namespace

// The style tables are built for the given file kind.
Book::Book(FileKind kind, std::unique_ptr<FileOperations> files)
    : kind_(kind), files_(std::move(files)), styles_(kind) {}

Book::~Book() = default;

// Each file operation hands the workbook to its FileOperations and returns that result; without
// FileOperations it refuses with kNoFiles.
bool Book::Load(const char16_t* filename, const char16_t* tempFile) {
    return files_ ? files_->Load(*this, filename, tempFile) : Fail(kNoFiles);
}

bool Book::Save(const char16_t* filename, bool useTemp) {
    return files_ ? files_->Save(*this, filename, useTemp) : Fail(kNoFiles);
}

bool Book::LoadRaw(const uint8_t* data, uint32_t size, int32_t sheetIndex, int32_t firstRow,
                   int32_t lastRow) {
    return files_ ? files_->LoadRaw(*this, data, size, sheetIndex, firstRow, lastRow) : Fail(kNoFiles);
}

bool Book::SaveRaw(const uint8_t** data, uint32_t* size) {
    // The outputs are cleared first, so a refusal leaves null and 0 rather than stale values.
    if (data) *data = nullptr;
    if (size) *size = 0;
    return files_ ? files_->SaveRaw(*this, data, size) : Fail(kNoFiles);
}

bool Book::LoadSheet(const char16_t* filename, int32_t sheetIndex, const char16_t* tempFile) {
    return files_ ? files_->LoadSheet(*this, filename, sheetIndex, tempFile) : Fail(kNoFiles);
}

bool Book::LoadPartially(const char16_t* filename, int32_t sheetIndex, int32_t firstRow, int32_t lastRow,
                         const char16_t* tempFile) {
    return files_ ? files_->LoadPartially(*this, filename, sheetIndex, firstRow, lastRow, tempFile)
                  : Fail(kNoFiles);
}

bool Book::LoadInfo(const char16_t* filename) {
    return files_ ? files_->LoadInfo(*this, filename) : Fail(kNoFiles);
}

void Book::Release() {
    // The workbook deletes itself, so it must have been allocated with new and must not be touched
    // afterwards.
    delete this;
}

const char16_t* Book::KeepText(std::u16string_view text) {
    // One buffer serves every call, so the text returned by one call is overwritten by the next
    // KeepText.
    text_.assign(text);
    return text_.c_str();
}

bool Book::ResolveSheet(const ISheetT* sheet, const char* what, Sheet** resolved) {
    // The cast turns a null pointer and a sheet of another implementation alike into "no ...
    // given"; *resolved is written only when every check passes.
    const auto* own = dynamic_cast<const Sheet*>(sheet);
    if (!own) return Fail(std::string("no ") + what + " given");
    if (&own->book() != this) return Fail(std::string("the ") + what + " belongs to another workbook");
    if (own->detached())
        return Fail(std::string("the ") + what + " is a sheet that " + own->detachedReason());
    *resolved = const_cast<Sheet*>(own);
    return true;
}

bool Book::ResolveFormat(const IFormatT* format, const char* what, uint32_t* index) {
    const auto* own = dynamic_cast<const kit::Format*>(format);
    if (!own) return Fail(std::string("no ") + what + " given");
    if (&own->book() != this) return Fail(std::string("the ") + what + " belongs to another workbook");
    // An index at or past the current format count is refused with the same message as a detached
    // view.
    if (own->detached() || own->index() >= styles_.FormatCount())
        return Fail(std::string("the ") + what + " was replaced when its workbook was loaded again");
    *index = own->index();
    return true;
}

bool Book::ResolveFont(const IFontT* font, const char* what, uint32_t* index) {
    const auto* own = dynamic_cast<const kit::Font*>(font);
    if (!own) return Fail(std::string("no ") + what + " given");
    if (&own->book() != this) return Fail(std::string("the ") + what + " belongs to another workbook");
    if (own->detached() || own->index() >= styles_.FontCount())
        return Fail(std::string("the ") + what + " was replaced when its workbook was loaded again");
    *index = own->index();
    return true;
}

IFormatT* Book::FormatObject(uint32_t index) {
    return styles_.FormatView(*this, index);
}

void Book::AdoptContent(Book& loaded) {
    // Everything that can run out of memory happens first, so a failure leaves this workbook unchanged.
    detachedSheets_.reserve(detachedSheets_.size() + sheets_.size());
    styles_.DetachViews(detachedFormats_, detachedFonts_);

    for (auto& sheet : sheets_) {
        sheet->Detach("was replaced when its workbook was loaded again");
        detachedSheets_.push_back(std::move(sheet));
    }
    sheets_ = std::move(loaded.sheets_);
    // Each adopted sheet is rebound so that it refers to this workbook instead of `loaded`, which
    // ResolveSheet's ownership check relies on.
    for (auto& sheet : sheets_) sheet->Rebind(*this);
    active_ = loaded.active_;
    strings_ = std::move(loaded.strings_);
    styles_ = std::move(loaded.styles_);
    // After the move, the format and font views are rebound to this workbook, as the sheets were.
    styles_.RebindViews(*this);
    names_ = std::move(loaded.names_);
    // The file decides its date system, reference style and template flag; RGB mode and the locale
    // are how this program talks to the workbook, so they survive a load.
    settings_.refR1C1 = loaded.settings_.refR1C1;
    settings_.date1904 = loaded.settings_.date1904;
    settings_.isTemplate = loaded.settings_.isTemplate;
    // The refusal from a partial load comes over too, so saving this workbook still refuses when
    // the load skipped content.
    saveRefusal_ = std::move(loaded.saveRefusal_);
    pictures_ = std::move(loaded.pictures_);

    // A moved-from vector is valid but unspecified, so clearing it leaves `loaded` certainly
    // empty; its active index goes back to 0 to match.
    loaded.sheets_.clear();
    loaded.active_ = 0;
}

}  // namespace kit
