/*
 * Keeps column attributes as spans that are sorted by column, never overlap and hold only
 * non-default attributes, and keeps that shape through every edit. Edits go through Cut, which
 * splits spans at the range edges and takes out everything inside. Paste, or a shift of the
 * remaining spans, follows, and JoinNeighbours then merges touching spans with equal attributes.
 * Lookups binary-search on span ends, which works only because the spans stay sorted and apart.
 */
#include "model/column_spans.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kit {

namespace {

// The first span that ends at or after `col`.
auto FirstEndingFrom(std::vector<ColumnSpan>& spans, uint32_t col) {
    return std::lower_bound(spans.begin(), spans.end(), col,
                            [](const ColumnSpan& span, uint32_t c) { return span.last < c; });
}

}  // namespace

ColumnAttributes ColumnSpans::At(uint32_t col) const {
    auto it = std::lower_bound(spans_.begin(), spans_.end(), col,
                               [](const ColumnSpan& span, uint32_t c) { return span.last < c; });
    // The span found ends at or after col, but col may still lie in the gap before it.
    if (it != spans_.end() && it->first <= col) return it->attributes;
    return {};
}

void ColumnSpans::SplitAt(uint32_t col) {
    auto it = FirstEndingFrom(spans_, col);
    // Does nothing when col is already a span start or lies in no span. Splitting 3..9 at 5 gives
    // 3..4 and 5..9.
    if (it == spans_.end() || it->first >= col) return;
    ColumnSpan left = *it;
    left.last = col - 1;
    it->first = col;
    spans_.insert(it, left);
}

std::vector<ColumnSpan> ColumnSpans::Cut(uint32_t first, uint32_t last) {
    SplitAt(first);
    // When last is the largest column, last + 1 wraps to 0, so that split is skipped.
    if (last + 1 != 0) SplitAt(last + 1);
    auto begin = FirstEndingFrom(spans_, first);
    auto end = std::find_if(begin, spans_.end(), [&](const ColumnSpan& span) { return span.first > last; });

    std::vector<ColumnSpan> pieces;
    uint32_t next = first;
    for (auto it = begin; it != end; ++it) {
        // Gaps become default pieces so the caller's change sees every column.
        if (it->first > next) pieces.push_back({next, it->first - 1, {}});
        pieces.push_back(*it);
        next = it->last + 1;
    }
    // With only span 5..6, Cut(3, 8) returns 3..4 default, then 5..6, then 7..8 default.
    if (pieces.empty() || next <= last) pieces.push_back({next, last, {}});
    spans_.erase(begin, end);
    return pieces;
}

void ColumnSpans::Paste(std::vector<ColumnSpan> pieces) {
    std::erase_if(pieces, [](const ColumnSpan& piece) { return piece.attributes.IsPlain(); });
    if (pieces.empty()) return JoinNeighbours();
    // Cut left a hole over the pieces' columns, so inserting them all before the first span ending
    // at or after the first piece keeps the order.
    auto at = FirstEndingFrom(spans_, pieces.front().first);
    spans_.insert(at, std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
    JoinNeighbours();
}

void ColumnSpans::JoinNeighbours() {
    if (spans_.size() < 2) return;
    size_t kept = 0;
    for (size_t i = 1; i < spans_.size(); ++i) {
        ColumnSpan& last = spans_[kept];
        // Merges only spans that touch and are equal: 1..2 and 3..5 of one width become 1..5.
        if (spans_[i].first == last.last + 1 && spans_[i].attributes == last.attributes) {
            last.last = spans_[i].last;
        } else {
            spans_[++kept] = spans_[i];
        }
    }
    spans_.resize(kept + 1);
}

void ColumnSpans::Insert(uint32_t at, uint32_t count, uint32_t limit) {
    // Splitting first lets the part of a straddling span from at onward move while the part before
    // it stays.
    SplitAt(at);
    for (ColumnSpan& span : spans_) {
        if (span.first < at) continue;
        span.first += count;
        span.last += count;
    }
    std::erase_if(spans_, [&](const ColumnSpan& span) { return span.first >= limit; });
    // Clips the last span if it now runs past limit - 1.
    if (!spans_.empty() && spans_.back().last >= limit) spans_.back().last = limit - 1;
}

void ColumnSpans::Remove(uint32_t first, uint32_t last) {
    Cut(first, last);  // the removed columns' pieces are dropped
    const uint32_t count = last - first + 1;
    for (ColumnSpan& span : spans_) {
        if (span.first <= last) continue;
        span.first -= count;
        span.last -= count;
    }
    // Spans on both sides of the removed range may now touch: 1..2 and 6..8 with equal attributes,
    // with 3..5 removed, join as 1..5.
    JoinNeighbours();
}

void ColumnSpans::Assign(std::vector<ColumnSpan> spans) {
    spans_.clear();
    for (ColumnSpan& span : spans) {
        if (span.first > span.last || span.attributes.IsPlain()) continue;
        // Among overlapping spans, the first is kept and later ones are dropped.
        if (!spans_.empty() && span.first <= spans_.back().last) continue;  // out of order or overlapping
        spans_.push_back(std::move(span));
    }
    JoinNeighbours();
}

}  // namespace kit
