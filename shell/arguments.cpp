/*
 * Arguments reads the DataVect's size once, when it is built, and Count asks the vector again only
 * when that first read threw.
 */
#include <shell/arguments.h>

namespace hq {

Arguments::Arguments(const fmx::DataVect& vect) : vect_(vect) {
    try {
        count_ = vect_.Size();
    } catch (...) {
        count_.reset();
    }
}

uint32_t Arguments::Count() const {
    return count_ ? *count_ : vect_.Size();
}

}  // namespace hq
