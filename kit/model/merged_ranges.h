// The merged ranges of a sheet, in the order they were made (file order for a loaded sheet). No two
// ranges overlap; the sheet checks that before it adds one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// A rectangle of cells, bounds inclusive.
struct CellRange {
    uint32_t rowFirst = 0;
    uint32_t rowLast = 0;
    uint32_t colFirst = 0;
    uint32_t colLast = 0;

    bool Contains(uint32_t row, uint32_t col) const {
        return row >= rowFirst && row <= rowLast && col >= colFirst && col <= colLast;
    }
    bool Overlaps(const CellRange& other) const {
        return rowFirst <= other.rowLast && other.rowFirst <= rowLast && colFirst <= other.colLast &&
               other.colFirst <= colLast;
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

class MergedRanges {
  public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t size() const { return ranges_.size(); }
    const CellRange& operator[](size_t index) const { return ranges_[index]; }
    const std::vector<CellRange>& ranges() const { return ranges_; }

    // The index of the range holding the cell, or kNone.
    size_t Find(uint32_t row, uint32_t col) const;
    // The index of the first range that overlaps `range`, or kNone.
    size_t FindOverlap(const CellRange& range) const;

    // Adds a range at the end; it must overlap none (FindOverlap).
    void Add(const CellRange& range) { ranges_.push_back(range); }
    void Erase(size_t index) { ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(index)); }

    // Takes a file's ranges in their order. A range that overlaps one before it in that order is
    // dropped, as spreadsheet programs repair such a file; gives how many were dropped. Runs in
    // n log n, so a file with very many ranges loads in bounded time.
    size_t AssignDroppingOverlaps(std::vector<CellRange> ranges);

    // Row or column insertion and removal. A range that starts at or after the insertion moves; one
    // that runs across it grows. Removal cuts the removed rows or columns out of each range and drops
    // the ranges left with none.
    void InsertRows(uint32_t at, uint32_t count);
    void RemoveRows(uint32_t first, uint32_t last);
    void InsertCols(uint32_t at, uint32_t count);
    void RemoveCols(uint32_t first, uint32_t last);
    // Drops the ranges that hold no row of first..last (a partial load).
    void KeepRows(uint32_t first, uint32_t last);

    friend bool operator==(const MergedRanges&, const MergedRanges&) = default;

  private:
    std::vector<CellRange> ranges_;
};

}  // namespace kit
