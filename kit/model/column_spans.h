// The column records of a sheet: width, format, hidden state and outline of runs of columns, kept as
// sorted spans that never overlap. Columns that no span covers have every attribute at its default.
// Adjacent spans with the same attributes are joined, so a sheet with a thousand columns of one width
// holds one span.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// How a column's width is given: the sheet's default, a width in characters, or a width to be fitted to
// the column's cells when the book is saved.
enum class WidthKind : uint8_t { Default, Set, Auto };

struct ColumnAttributes {
    double width = 0;  // characters, when widthKind is Set
    WidthKind widthKind = WidthKind::Default;
    bool hidden = false;
    bool collapsed = false;
    uint8_t outlineLevel = 0;  // 0-7
    uint32_t format = 0;       // index into the book's format table; 0 is the default format

    bool IsPlain() const { return *this == ColumnAttributes{}; }
    friend bool operator==(const ColumnAttributes&, const ColumnAttributes&) = default;
};

struct ColumnSpan {
    uint32_t first = 0;
    uint32_t last = 0;  // inclusive
    ColumnAttributes attributes;

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

class ColumnSpans {
  public:
    // The attributes of a column (the defaults when no span covers it).
    ColumnAttributes At(uint32_t col) const;

    // Changes the attributes of every column first..last (first <= last) with change(ColumnAttributes&);
    // columns no span covered start from the defaults.
    template <typename Change>
    void Update(uint32_t first, uint32_t last, Change&& change) {
        std::vector<ColumnSpan> pieces = Cut(first, last);
        for (ColumnSpan& piece : pieces) change(piece.attributes);
        Paste(std::move(pieces));
    }

    // Moves the columns from `at` on right by `count`; what passes column `limit` - 1 is dropped.
    void Insert(uint32_t at, uint32_t count, uint32_t limit);
    // Drops the columns first..last and moves those after them left.
    void Remove(uint32_t first, uint32_t last);

    // Spans in column order. Readers give theirs sorted and apart (Assign keeps those that are, and
    // joins neighbours that are equal).
    const std::vector<ColumnSpan>& spans() const { return spans_; }
    void Assign(std::vector<ColumnSpan> spans);

    friend bool operator==(const ColumnSpans&, const ColumnSpans&) = default;

  private:
    // Takes out the part of the spans over first..last as pieces that cover every column of it (gaps
    // filled with default pieces), leaving the rest of the spans in place.
    std::vector<ColumnSpan> Cut(uint32_t first, uint32_t last);
    // Puts pieces back (sorted, apart from the remaining spans), dropping plain ones and joining equal
    // neighbours.
    void Paste(std::vector<ColumnSpan> pieces);
    // Splits the span holding `col`, if any, so that a span starts at `col`.
    void SplitAt(uint32_t col);
    void JoinNeighbours();

    std::vector<ColumnSpan> spans_;
};

}  // namespace kit
