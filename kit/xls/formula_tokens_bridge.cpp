/*
 * Connects the codec's LinkTables to the BIFF8 token reader and writer. Each public function
 * builds a LinksContext over the tables and runs EncodeFormula or DecodeFormula with the cell,
 * validation or name settings. Any thrown error other than std::bad_alloc becomes nullopt, with
 * its message in *error. Decoded text must also pass formula::CheckFormula on the BIFF8 grid. When
 * formula_tokens.h is not in the build, the same five functions fail with a fixed message instead.
 */
#include "xls/formula_tokens_bridge.h"

#include <exception>
#include <new>

#include "formula/reference_edits.h"
#include "formula/syntax_tree.h"
#include "xls/formula_links.h"

#if __has_include("xls/formula_tokens.h")
#include "xls/formula_tokens.h"
// Selects the working bodies below. Without this macro the #else bodies are compiled instead.
#define HQ_XLS_HAS_FORMULA_TOKENS 1
#endif

namespace kit::xls {

#ifdef HQ_XLS_HAS_FORMULA_TOKENS

namespace {

// The token form asks the links through its context interface. While writing, a function newer than
// the format is named by a hidden "_xlfn." name, made when first asked for.
class LinksContext final : public FormulaContext {
  public:
    // writing decides whether an unknown _xlfn. name is created in the tables or reported as 0.
    // ExternalNameText and AddInFunction keep the base class defaults.
    LinksContext(LinkTables& links, bool writing) : links_(links), writing_(writing) {}
    int32_t ExternSheetIndex(std::u16string_view firstSheet, std::u16string_view lastSheet) override {
        return links_.ExternSheetIndex(firstSheet, lastSheet);
    }
    std::u16string ExternSheetText(uint16_t ixti) override { return links_.ExternSheetText(ixti); }
    uint16_t NameIndex(std::u16string_view name) override {
        const uint16_t index = links_.NameIndex(name);
        // Found names, any lookup while reading, and names without the _xlfn. prefix are returned
        // as they stand. Only a missing function name while writing adds a hidden name. For
        // example, "_xlfn.IFERROR" absent from the tables gets a new hidden name, and its index is
        // returned.
        if (index != 0 || !writing_ || !IsFunctionName(name)) return index;
        return links_.AddHiddenName(name);
    }
    std::u16string NameText(uint16_t index) override { return links_.NameText(index); }

  private:
    static bool IsFunctionName(std::u16string_view name) {
        constexpr std::u16string_view kPrefix = u"_xlfn.";
        // The prefix alone does not count; at least one character must follow it.
        return name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix;
    }

    LinkTables& links_;
    bool writing_;
};

// Uses a writing context, so hidden function names can be added to links before a later part of
// the same text makes encoding fail.
std::optional<FormulaTokens> Encode(std::u16string_view text, LinkTables& links, FormulaUse use, bool r1c1,
                                    uint32_t row, uint32_t col, std::string* error) {
    LinksContext context(links, true);
    try {
        EncodedFormula encoded =
            EncodeFormula(text, context, use, r1c1, static_cast<int32_t>(row), static_cast<int32_t>(col));
        return FormulaTokens{std::move(encoded.rgce), std::move(encoded.extra)};
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
}

// Uses a reading context, so NameIndex never adds names here.
std::optional<std::u16string> Decode(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                                     LinkTables& links, uint32_t row, uint32_t col, std::string* error) {
    LinksContext context(links, false);
    try {
        std::u16string text =
            DecodeFormula(rgce, extra, context, static_cast<int32_t>(row), static_cast<int32_t>(col));
        // Damaged tokens can spell a text that no parser reads (a name holding control characters, ...);
        // such a formula is taken as unreadable, so what loads can always be saved again.
        if (std::optional<std::string> why =
                formula::CheckFormula(text, formula::kXlsGrid.rows, formula::kXlsGrid.cols)) {
            *error = std::move(*why);
            // Tokens that decode but fail the check are reported through *error exactly like
            // tokens that cannot be decoded.
            return std::nullopt;
        }
        return text;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

// The host cell (row, col) places relative R1C1 references. The text may be A1 or R1C1.
std::optional<FormulaTokens> EncodeCellFormula(std::u16string_view text, LinkTables& links, bool r1c1,
                                               uint32_t row, uint32_t col, std::string* error) {
    return Encode(text, links, FormulaUse::Cell, r1c1, row, col, error);
}

// Validation text is always taken as A1, with relative references placed from the first cell of
// the range.
std::optional<FormulaTokens> EncodeValidationFormula(std::u16string_view text, LinkTables& links,
                                                     uint32_t row, uint32_t col, std::string* error) {
    return Encode(text, links, FormulaUse::Validation, false, row, col, error);
}

// A defined name has no host cell, so (0, 0) is passed.
std::optional<FormulaTokens> EncodeNameFormula(std::u16string_view text, LinkTables& links,
                                               std::string* error) {
    return Encode(text, links, FormulaUse::Name, false, 0, 0, error);
}

// Also decodes with host (0, 0), so relative tRefN/tAreaN offsets in a name are placed from A1.
std::optional<std::u16string> DecodeNameFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                                                LinkTables& links, std::string* error) {
    return Decode(rgce, extra, links, 0, 0, error);
}

// Shares Decode with names; only the host cell differs.
std::optional<std::u16string> DecodeCellFormula(std::span<const uint8_t> rgce, std::span<const uint8_t> extra,
                                                LinkTables& links, uint32_t row, uint32_t col,
                                                std::string* error) {
    return Decode(rgce, extra, links, row, col, error);
}

#else

// Until the token form is part of the build, formulas are neither written nor turned into text: a
// workbook with formulas refuses to save, and formula cells read keep their cached values.
std::optional<FormulaTokens> EncodeCellFormula(std::u16string_view, LinkTables&, bool, uint32_t, uint32_t,
                                               std::string* error) {
    *error = "this build has no formula token support";
    // Each fallback sets *error and returns nothing, so callers take the same path as for a
    // formula that cannot be stored or read.
    return std::nullopt;
}

std::optional<FormulaTokens> EncodeValidationFormula(std::u16string_view, LinkTables&, uint32_t, uint32_t,
                                                     std::string* error) {
    *error = "this build has no formula token support";
    return std::nullopt;
}

std::optional<std::u16string> DecodeCellFormula(std::span<const uint8_t>, std::span<const uint8_t>,
                                                LinkTables&, uint32_t, uint32_t, std::string* error) {
    *error = "this build has no formula token support";
    return std::nullopt;
}

std::optional<FormulaTokens> EncodeNameFormula(std::u16string_view, LinkTables&, std::string* error) {
    *error = "this build has no formula token support";
    return std::nullopt;
}

std::optional<std::u16string> DecodeNameFormula(std::span<const uint8_t>, std::span<const uint8_t>,
                                                LinkTables&, std::string* error) {
    *error = "this build has no formula token support";
    return std::nullopt;
}

#endif

}  // namespace kit::xls
