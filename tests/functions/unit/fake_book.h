// A workbook that only reports a chosen error message: what the workbook error check reads. Every
// other operation does nothing.
#pragma once

#include <kit/book.h>

namespace hq::test {

// Every IBookT operation is overridden, and only the error message carries state. The others
// answer as failures or as nothing: false, null, 0, an empty value, -1 for a picture index, or
// PictureType::Error. Out parameters are never written.
class FakeBook : public kit::IBookT {
  public:
    // Only the pointer is kept, so the text must outlive the book. The tests pass string literals.
    explicit FakeBook(const char* message) : message_(message) {}
    ~FakeBook() override = default;
    // FakeSheet calls this from Record, which sets "ok", and from Refuse. So the last sheet
    // operation decides what the next ErrorMessage returns.
    void SetMessage(const char* message) { message_ = message; }

    // The workbook check run after a forwarded operation reads this. It returns whatever pointer
    // was last set, unchanged.
    const char* ErrorMessage() const override { return message_; }
    // This does nothing, so any caller leaves the object alive. Its lifetime stays with the test
    // that declared it.
    void Release() override {}

    // Loading and saving always report failure without touching their arguments.
    bool Load(const char16_t*, const char16_t*) override { return false; }
    bool Save(const char16_t*, bool) override { return false; }
    bool LoadRaw(const uint8_t*, uint32_t, int32_t, int32_t, int32_t) override { return false; }
    bool SaveRaw(const uint8_t**, uint32_t*) override { return false; }
    bool LoadSheet(const char16_t*, int32_t, const char16_t*) override { return false; }
    bool LoadPartially(const char16_t*, int32_t, int32_t, int32_t, const char16_t*) override { return false; }
    bool LoadInfo(const char16_t*) override { return false; }
    // Sheet accessors answer null and 0, so this book holds no sheets of its own. Tests register
    // their sheets under its handle instead.
    kit::ISheetT* AddSheet(const char16_t*, kit::ISheetT*) override { return nullptr; }
    kit::ISheetT* InsertSheet(int32_t, const char16_t*, kit::ISheetT*) override { return nullptr; }
    kit::ISheetT* GetSheet(int32_t) override { return nullptr; }
    kit::SheetType SheetType(int32_t) override { return kit::SheetType{}; }
    bool DelSheet(int32_t) override { return false; }
    int32_t SheetCount() override { return 0; }
    int32_t ActiveSheet() override { return 0; }
    void SetActiveSheet(int32_t) override {}
    const char16_t* GetSheetName(int32_t) override { return nullptr; }
    bool MoveSheet(int32_t, int32_t) override { return false; }
    kit::IFormatT* AddFormat(kit::IFormatT*) override { return nullptr; }
    kit::IFontT* AddFont(kit::IFontT*) override { return nullptr; }
    int32_t AddCustomNumFormat(const char16_t*) override { return 0; }
    const char16_t* CustomNumFormat(int32_t) override { return nullptr; }
    kit::IFormatT* Format(int32_t) override { return nullptr; }
    int32_t FormatSize() override { return 0; }
    kit::IFontT* Font(int32_t) override { return nullptr; }
    int32_t FontSize() override { return 0; }
    double DatePack(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    // The date is reported as not unpacked, and the out values keep whatever the caller put there.
    bool DateUnpack(double, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) override {
        return false;
    }
    kit::Color ColorPack(int32_t, int32_t, int32_t) override { return kit::Color{}; }
    void ColorUnpack(kit::Color, int32_t*, int32_t*, int32_t*) override {}
    const char16_t* DefaultFont(int32_t*) override { return nullptr; }
    void SetDefaultFont(const char16_t*, int32_t) override {}
    bool RgbMode() override { return false; }
    void SetRgbMode(bool) override {}
    bool RefR1C1() override { return false; }
    void SetRefR1C1(bool) override {}
    int32_t BiffVersion() override { return 0; }
    bool IsDate1904() override { return false; }
    void SetDate1904(bool) override {}
    bool IsTemplate() override { return false; }
    void SetTemplate(bool) override {}
    bool SetLocale(const char*) override { return false; }
    // Pictures.
    int32_t PictureSize() override { return 0; }
    // Reports Error and leaves the data pointer and size unwritten.
    kit::PictureType GetPicture(int32_t, const uint8_t**, uint32_t*) override {
        return kit::PictureType::Error;
    }
    // -1 stands for "no picture index" in all three add-picture operations.
    int32_t AddPicture(const char16_t*) override { return -1; }
    int32_t AddPicture2(const uint8_t*, uint32_t) override { return -1; }
    int32_t AddPictureAsLink(const char16_t*, bool) override { return -1; }

  private:
    const char* message_;
};

}  // namespace hq::test
