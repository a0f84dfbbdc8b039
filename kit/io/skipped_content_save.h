// A save after a partial load: for the time of the write every sheet with skipped content shows the
// content the file gets (the skipped sheet, or its loaded rows together with the skipped ones); when
// the write is done, successful or not, the sheets show what they showed before.
#pragma once

#include <memory>
#include <vector>

#include "model/sheet.h"

namespace kit {
class Book;
}

namespace kit::io {

class SkippedContentShown {
  public:
    // Raises FileError when the workbook may not be saved (Book::saveRefusal) or a sheet with skipped
    // content was changed where the two cannot be put together; then nothing has changed.
    explicit SkippedContentShown(Book& book);
    ~SkippedContentShown();
    SkippedContentShown(const SkippedContentShown&) = delete;
    SkippedContentShown& operator=(const SkippedContentShown&) = delete;

  private:
    struct Swapped {
        Sheet* sheet;
        SheetContent content;  // what the sheet showed before
    };
    std::vector<Swapped> swapped_;
};

}  // namespace kit::io
