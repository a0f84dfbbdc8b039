#include "model/merged_ranges.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <queue>
#include <utility>

namespace kit {

size_t MergedRanges::Find(uint32_t row, uint32_t col) const {
    for (size_t i = 0; i < ranges_.size(); ++i)
        if (ranges_[i].Contains(row, col)) return i;
    return kNone;
}

size_t MergedRanges::FindOverlap(const CellRange& range) const {
    for (size_t i = 0; i < ranges_.size(); ++i)
        if (ranges_[i].Overlaps(range)) return i;
    return kNone;
}

// A sweep down the rows. The ranges that hold the current row have column spans that cannot overlap
// (they would overlap in that row), so they form a set of disjoint spans keyed by their first column;
// a range starting at this row overlaps an earlier one exactly when its columns meet one of those spans.
size_t MergedRanges::AssignDroppingOverlaps(std::vector<CellRange> ranges) {
    std::vector<size_t> order(ranges.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ranges[a].rowFirst < ranges[b].rowFirst; });

    std::vector<bool> dropped(ranges.size(), false);
    std::map<uint32_t, size_t> active;           // colFirst -> index of a range holding the current row
    using Ending = std::pair<uint32_t, size_t>;  // (rowLast, index)
    std::priority_queue<Ending, std::vector<Ending>, std::greater<>> endings;

    for (size_t index : order) {
        const CellRange& range = ranges[index];
        while (!endings.empty() && endings.top().first < range.rowFirst) {
            const size_t ended = endings.top().second;
            endings.pop();
            auto it = active.find(ranges[ended].colFirst);
            if (it != active.end() && it->second == ended) active.erase(it);
        }
        // Meeting spans: the one starting at or before colFirst, if it reaches it, and those starting
        // inside the range's columns. A meeting range that came earlier in the file keeps its place;
        // later ones give way.
        auto it = active.upper_bound(range.colFirst);
        if (it != active.begin() && ranges[std::prev(it)->second].colLast >= range.colFirst) --it;
        auto meetEnd = it;
        bool keep = true;
        for (; meetEnd != active.end() && meetEnd->first <= range.colLast; ++meetEnd)
            if (meetEnd->second < index) keep = false;
        if (!keep) {
            dropped[index] = true;
            continue;
        }
        for (auto meeting = it; meeting != meetEnd; ++meeting) dropped[meeting->second] = true;
        active.erase(it, meetEnd);
        active.emplace(range.colFirst, index);
        endings.emplace(range.rowLast, index);
    }

    ranges_.clear();
    size_t droppedCount = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (dropped[i]) {
            ++droppedCount;
        } else {
            ranges_.push_back(ranges[i]);
        }
    }
    return droppedCount;
}

namespace {

// Cuts first..last (inclusive) out of the span lo..hi; false when nothing of it is left.
bool CutSpan(uint32_t& lo, uint32_t& hi, uint32_t first, uint32_t last) {
    const uint32_t count = last - first + 1;
    const uint32_t newLo = lo < first ? lo : (lo > last ? lo - count : first);
    if (hi < first) return true;
    if (hi <= last) {
        if (lo >= first) return false;
        hi = first - 1;
        return true;
    }
    lo = newLo;
    hi -= count;
    return true;
}

void GrowSpan(uint32_t& lo, uint32_t& hi, uint32_t at, uint32_t count) {
    if (lo >= at) {
        lo += count;
        hi += count;
    } else if (hi >= at) {
        hi += count;
    }
}

}  // namespace

void MergedRanges::InsertRows(uint32_t at, uint32_t count) {
    for (CellRange& range : ranges_) GrowSpan(range.rowFirst, range.rowLast, at, count);
}

void MergedRanges::InsertCols(uint32_t at, uint32_t count) {
    for (CellRange& range : ranges_) GrowSpan(range.colFirst, range.colLast, at, count);
}

void MergedRanges::RemoveRows(uint32_t first, uint32_t last) {
    std::erase_if(ranges_,
                  [&](CellRange& range) { return !CutSpan(range.rowFirst, range.rowLast, first, last); });
}

void MergedRanges::RemoveCols(uint32_t first, uint32_t last) {
    std::erase_if(ranges_,
                  [&](CellRange& range) { return !CutSpan(range.colFirst, range.colLast, first, last); });
}

void MergedRanges::KeepRows(uint32_t first, uint32_t last) {
    std::erase_if(ranges_,
                  [&](const CellRange& range) { return range.rowLast < first || range.rowFirst > last; });
}

}  // namespace kit
