// Merged ranges: made, found by a cell or by index, and deleted. Indexes follow the order the ranges
// were made in (file order for a loaded sheet).
#include <string>

#include "model/book.h"
#include "model/message_text.h"
#include "model/sheet.h"

namespace kit {

namespace {

// A one-cell range is labelled as that single cell; any other range is labelled as its first and
// last cells joined by a colon.
std::string RangeLabel(const CellRange& range) {
    if (range.rowFirst == range.rowLast && range.colFirst == range.colLast)
        return CellLabel(range.rowFirst, range.colFirst);
    return CellLabel(range.rowFirst, range.colFirst) + ":" + CellLabel(range.rowLast, range.colLast);
}

// Any output pointer may be null and is then skipped, so callers ask only for the bounds they
// need.
void GiveRange(const CellRange& range, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
               int32_t* colLast) {
    if (rowFirst) *rowFirst = static_cast<int32_t>(range.rowFirst);
    if (rowLast) *rowLast = static_cast<int32_t>(range.rowLast);
    if (colFirst) *colFirst = static_cast<int32_t>(range.colFirst);
    if (colLast) *colLast = static_cast<int32_t>(range.colLast);
}

}  // namespace

bool Sheet::GetMerge(int32_t row, int32_t col, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst,
                     int32_t* colLast) {
    if (!Usable() || !CheckCell(row, col)) return false;
    const MergedRanges& merges = content_.grid.merges;
    // Find gives the index of the merged range holding the cell, or kNone when no range holds it,
    // which is reported as a failure.
    const size_t index = merges.Find(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    if (index == MergedRanges::kNone)
        return book_->Fail("cell " + CellLabel(static_cast<uint32_t>(row), static_cast<uint32_t>(col)) +
                           " is in no merged range");
    GiveRange(merges[index], rowFirst, rowLast, colFirst, colLast);
    book_->Ok();
    return true;
}

bool Sheet::SetMerge(int32_t rowFirst, int32_t rowLast, int32_t colFirst, int32_t colLast) {
    if (!Usable() || !CheckRows(rowFirst, rowLast) || !CheckCols(colFirst, colLast)) return false;
    // CheckRows and CheckCols have already passed, so these casts cannot wrap.
    const CellRange range{static_cast<uint32_t>(rowFirst), static_cast<uint32_t>(rowLast),
                          static_cast<uint32_t>(colFirst), static_cast<uint32_t>(colLast)};
    MergedRanges& merges = content_.grid.merges;
    // An overlapping range is refused rather than replaced. The message names the range
    // FindOverlap returned, and the caller must delete that range before merging again.
    const size_t overlap = merges.FindOverlap(range);
    if (overlap != MergedRanges::kNone)
        return book_->Fail("the range " + RangeLabel(range) + " overlaps the merged range " +
                           RangeLabel(merges[overlap]) + "; delete that one first");
    merges.Add(range);
    book_->Ok();
    return true;
}

bool Sheet::DelMerge(int32_t row, int32_t col) {
    if (!Usable() || !CheckCell(row, col)) return false;
    MergedRanges& merges = content_.grid.merges;
    const size_t index = merges.Find(static_cast<uint32_t>(row), static_cast<uint32_t>(col));
    if (index == MergedRanges::kNone)
        return book_->Fail("cell " + CellLabel(static_cast<uint32_t>(row), static_cast<uint32_t>(col)) +
                           " is in no merged range: there is nothing to delete");
    merges.Erase(index);
    book_->Ok();
    return true;
}

// This returns 0 both when the sheet is unusable and when it has no merged ranges; only the second
// case sets the book's status to success.
int32_t Sheet::MergeSize() {
    if (!Usable()) return 0;
    book_->Ok();
    return static_cast<int32_t>(content_.grid.merges.size());
}

namespace {

// An empty list gets its own wording, since count - 1 would wrap around for a size_t of zero.
std::string IndexRefusal(int32_t index, size_t count) {
    if (count == 0)
        return "invalid merged range index " + std::to_string(index) + ": the sheet has no merged ranges";
    return "invalid merged range index " + std::to_string(index) + ": the sheet's merged ranges are 0 to " +
           std::to_string(count - 1);
}

}  // namespace

bool Sheet::Merge(int32_t index, int32_t* rowFirst, int32_t* rowLast, int32_t* colFirst, int32_t* colLast) {
    if (!Usable()) return false;
    const MergedRanges& merges = content_.grid.merges;
    // Valid indexes run from 0 to size - 1, in the order the merged ranges were made.
    if (index < 0 || static_cast<size_t>(index) >= merges.size())
        return book_->Fail(IndexRefusal(index, merges.size()));
    GiveRange(merges[static_cast<size_t>(index)], rowFirst, rowLast, colFirst, colLast);
    book_->Ok();
    return true;
}

// This deletes by position, as MergeSize and Merge number the ranges, rather than by a cell inside
// the range as DelMerge does.
bool Sheet::DelMergeByIndex(int32_t index) {
    if (!Usable()) return false;
    MergedRanges& merges = content_.grid.merges;
    if (index < 0 || static_cast<size_t>(index) >= merges.size())
        return book_->Fail(IndexRefusal(index, merges.size()));
    merges.Erase(static_cast<size_t>(index));
    book_->Ok();
    return true;
}

}  // namespace kit
