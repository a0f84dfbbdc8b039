// The workbook's defined names: named ranges that users make and read, and the reserved names
// ("_xlnm.Print_Area", "_xlnm._FilterDatabase", ...) through which print settings and filters refer to
// their cells. Each name has a scope (the workbook, or one sheet), a hidden flag and a definition,
// kept as formula text without "=". Names stay in definition order (file order after a load).
//
// A scope is the sheet object itself, so moving sheets keeps scopes right without any bookkeeping;
// deleting a sheet removes the names scoped to it (RemoveScope).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_kind.h"

namespace kit {

class Sheet;

namespace formula {
struct GridEdit;
}

// The reserved names, numbered as the XLS built-in name codes number them.
enum class ReservedName : uint8_t {
    ConsolidateArea = 0,
    AutoOpen = 1,
    AutoClose = 2,
    Extract = 3,
    Database = 4,
    Criteria = 5,
    PrintArea = 6,
    PrintTitles = 7,
    Recorder = 8,
    DataForm = 9,
    AutoActivate = 10,
    AutoDeactivate = 11,
    SheetTitle = 12,
    FilterDatabase = 13,
};
inline constexpr uint8_t kReservedNameCount = 14;

// "_xlnm.Print_Area" and its kin.
std::u16string ReservedNameText(ReservedName kind);
// The kind a "_xlnm." name stands for (case-insensitive), if it is one of the known ones.
std::optional<ReservedName> ReservedNameOf(std::u16string_view name);
// Whether the name starts with "_xlnm." (case-insensitive): reserved for the spreadsheet program.
bool IsReservedNameText(std::u16string_view name);

// Whether `name` may name a range: 1-255 characters starting with a letter, "_" or "\", then letters,
// digits, "_", "." "\" or "?", and not a cell reference in A1 or R1C1 style. Sets *why when not.
bool CheckDefinedNameText(std::u16string_view name, std::string* why);

// Names compare without regard to case, for the letters of Latin, Greek and Cyrillic scripts.
bool SameDefinedName(std::u16string_view a, std::u16string_view b);

struct DefinedName {
    std::u16string name;
    const Sheet* scope = nullptr;  // null: the workbook
    bool hidden = false;
    std::u16string definition;  // formula text without "="

    friend bool operator==(const DefinedName&, const DefinedName&) = default;
};

// One rectangle of one sheet, bounds inclusive, as a definition names it.
struct NameArea {
    std::u16string sheet;
    int32_t rowFirst = 0;
    int32_t rowLast = 0;
    int32_t colFirst = 0;
    int32_t colLast = 0;
};

// The area a definition names when it is exactly one area of one sheet of this workbook
// ("Sheet1!$A$1:$B$3", "'My Sheet'!$2:$4"); none for a constant, a formula, several areas, an external
// reference or a text that does not parse.
std::optional<NameArea> AreaOfDefinition(std::u16string_view definition, GridLimits grid);

// The definition of one area of `sheet`: "'My Sheet'!$A$1:$B$3", or "Sheet1!$C$2" for one cell.
std::u16string AreaDefinition(std::u16string_view sheet, int32_t rowFirst, int32_t rowLast, int32_t colFirst,
                              int32_t colLast);

class DefinedNames {
  public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t size() const { return names_.size(); }
    const DefinedName& operator[](size_t index) const { return names_[index]; }
    const std::vector<DefinedName>& all() const { return names_; }

    // The index of the name in exactly this scope (case-insensitive), or kNone.
    size_t Find(std::u16string_view name, const Sheet* scope) const;
    // Adds a name at the end; readers keep file order with it. The caller checks for duplicates.
    void Add(DefinedName name) { names_.push_back(std::move(name)); }
    void Erase(size_t index) { names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index)); }

    // The reserved names of a sheet, by kind: the page setup (print area and titles) and the filters
    // keep their ranges through these. Set replaces the definition of one already there.
    const DefinedName* FindReserved(const Sheet& sheet, ReservedName kind) const;
    void SetReserved(const Sheet& sheet, ReservedName kind, std::u16string definition, bool hidden = false);
    bool RemoveReserved(const Sheet& sheet, ReservedName kind);

    // Drops the names scoped to a sheet that leaves the workbook.
    void RemoveScope(const Sheet& sheet);
    // Rows or columns inserted or removed: the definitions follow the cells they name.
    void ApplyGridEdit(const formula::GridEdit& edit);
    // A sheet renamed: the definitions name it by its new name. The sheet rename calls this.
    void RenameSheet(std::u16string_view oldName, std::u16string_view newName);

    friend bool operator==(const DefinedNames&, const DefinedNames&) = default;

  private:
    std::vector<DefinedName> names_;
};

}  // namespace kit
