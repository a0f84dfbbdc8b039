// Hyperlinks under row and column edits.
#include "model/hyperlinks.h"

#include "model/range_shift.h"

namespace kit {

// InsertIntoSpan adjusts the chosen span in place and returns false when the link must go, which
// erase_if turns into removal while keeping the other links in order.
void Hyperlinks::Insert(bool rows, uint32_t at, uint32_t count, uint32_t limit) {
    std::erase_if(links_, [&](Hyperlink& link) {
        CellRange& r = link.range;
        return rows ? !InsertIntoSpan(r.rowFirst, r.rowLast, at, count, limit)
                    : !InsertIntoSpan(r.colFirst, r.colLast, at, count, limit);
    });
}

// Removal works the same way: a link that RemoveFromSpan reports as gone is erased.
void Hyperlinks::Remove(bool rows, uint32_t first, uint32_t last) {
    std::erase_if(links_, [&](Hyperlink& link) {
        CellRange& r = link.range;
        return rows ? !RemoveFromSpan(r.rowFirst, r.rowLast, first, last)
                    : !RemoveFromSpan(r.colFirst, r.colLast, first, last);
    });
}

}  // namespace kit
