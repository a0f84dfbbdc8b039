// The column spans and row records under the sheet's sizes and outline: ranges split and join as
// their columns change, and both move, shrink and drop as columns and rows are inserted and removed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "model/column_spans.h"
#include "model/row_records.h"

namespace kit {
namespace {

using ::testing::ElementsAre;

ColumnAttributes Width(double width) {
    ColumnAttributes attributes;
    attributes.widthKind = WidthKind::Set;
    attributes.width = width;
    return attributes;
}

void SetWidth(ColumnSpans& spans, uint32_t first, uint32_t last, double width) {
    spans.Update(first, last, [&](ColumnAttributes& a) { a = Width(width); });
}

TEST(ColumnSpans, UpdatesSplitSpansAndEqualNeighboursJoin) {
    ColumnSpans spans;
    SetWidth(spans, 2, 9, 20);
    SetWidth(spans, 4, 5, 30);
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{2, 3, Width(20)}, ColumnSpan{4, 5, Width(30)},
                                           ColumnSpan{6, 9, Width(20)}));
    EXPECT_EQ(spans.At(1), ColumnAttributes{});
    EXPECT_EQ(spans.At(5), Width(30));
    SetWidth(spans, 4, 5, 20);
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{2, 9, Width(20)}));
    // A change over columns nobody set fills the gaps; hiding one column of a span splits it in three.
    spans.Update(0, 4, [](ColumnAttributes& a) { a.hidden = true; });
    ColumnAttributes hiddenWide = Width(20);
    hiddenWide.hidden = true;
    ColumnAttributes hidden;
    hidden.hidden = true;
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{0, 1, hidden}, ColumnSpan{2, 4, hiddenWide},
                                           ColumnSpan{5, 9, Width(20)}));
    // Back to the defaults: the spans go.
    spans.Update(0, 16383, [](ColumnAttributes& a) { a = ColumnAttributes{}; });
    EXPECT_TRUE(spans.spans().empty());
}

TEST(ColumnSpans, InsertionAndRemovalMoveCutAndDrop) {
    ColumnSpans spans;
    SetWidth(spans, 2, 5, 20);
    SetWidth(spans, 8, 8, 30);
    spans.Insert(4, 3, 16384);  // splits the first span
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{2, 3, Width(20)}, ColumnSpan{7, 8, Width(20)},
                                           ColumnSpan{11, 11, Width(30)}));
    spans.Remove(3, 7);  // takes one column of each side of the gap; what is left joins
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{2, 3, Width(20)}, ColumnSpan{6, 6, Width(30)}));
    spans.Remove(6, 6);
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{2, 3, Width(20)}));
    spans.Insert(0, 16381, 16384);  // the span is cut at the grid's edge
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{16383, 16383, Width(20)}));
    spans.Insert(0, 1, 16384);
    EXPECT_TRUE(spans.spans().empty());
}

TEST(ColumnSpans, AssignKeepsOrderedSpansThatDoNotOverlap) {
    ColumnSpans spans;
    spans.Assign({{0, 3, Width(10)}, {2, 5, Width(11)}, {4, 4, Width(10)}, {6, 5, Width(12)}, {7, 7, {}}});
    EXPECT_THAT(spans.spans(), ElementsAre(ColumnSpan{0, 4, Width(10)}))
        << "an overlapping, an inverted and a plain span are left out; equal neighbours join";
}

TEST(RowRecords, RangeUpdatesAndEditsKeepTheRowOrder) {
    RowRecords rows;
    rows.UpdateOne(5, [](RowAttributes& a) { a.hidden = true; });
    rows.Update(3, 6, [](RowAttributes& a) { ++a.outlineLevel; });
    std::vector<uint32_t> numbers;
    for (const RowRecord& record : rows.records()) numbers.push_back(record.row);
    EXPECT_THAT(numbers, ElementsAre(3, 4, 5, 6));
    EXPECT_TRUE(rows.At(5).hidden);
    EXPECT_EQ(rows.At(5).outlineLevel, 1);

    rows.Insert(5, 10, 16);  // rows 5 and 6 go to 15 and 16; 16 falls off a 16-row grid
    numbers.clear();
    for (const RowRecord& record : rows.records()) numbers.push_back(record.row);
    EXPECT_THAT(numbers, ElementsAre(3, 4, 15));
    rows.Remove(2, 3);
    numbers.clear();
    for (const RowRecord& record : rows.records()) numbers.push_back(record.row);
    EXPECT_THAT(numbers, ElementsAre(2, 13));

    rows.UpdateOne(2, [](RowAttributes& a) { a.outlineLevel = 0; });
    EXPECT_EQ(rows.records().size(), 1u) << "a record back at its defaults is dropped";
    rows.Append({1, rows.At(13)});
    EXPECT_EQ(rows.records().size(), 1u) << "a reader's row out of order is ignored";
}

}  // namespace
}  // namespace kit
