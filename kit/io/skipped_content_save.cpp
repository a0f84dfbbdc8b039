/*
 * Swaps the content to save into each sheet with skipped content on construction and back on
 * destruction, so the object must span the whole write.
 */
#include "io/skipped_content_save.h"

#include <utility>

#include "model/book.h"
#include "model/file_error.h"
#include "model/skipped_content.h"

namespace kit::io {

SkippedContentShown::SkippedContentShown(Book& book) {
    if (!book.saveRefusal().empty()) throw FileError(book.saveRefusal());
    // Everything that can fail comes first; the exchange of contents below cannot.
    for (const auto& sheet : book.sheets()) {
        if (const std::shared_ptr<SkippedContent>& skipped = sheet->skipped()) {
            // Only sheets whose skipped pointer is set get an entry; the others are written as
            // they show.
            swapped_.push_back(Swapped{sheet.get(), ContentToSave(*sheet, *skipped)});
        }
    }
    for (Swapped& entry : swapped_) std::swap(entry.sheet->content(), entry.content);
}

SkippedContentShown::~SkippedContentShown() {
    for (Swapped& entry : swapped_) std::swap(entry.sheet->content(), entry.content);
}

}  // namespace kit::io
