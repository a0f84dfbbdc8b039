/*
 * Typed readers of a call's arguments. Each one first passes the BeforeRead guard, then hands
 * args_, the position and any default to the matching ParamAs helper.
 */
#include "functions/shape.h"

#include <shell/containers.h>

namespace hq {

void CallArgs::BeforeRead() const {
    // A read is refused by throwing std::logic_error only when readsClosed_ is set and
    // lateReadsAllowed_ is not.
    if (readsClosed_ && !lateReadsAllowed_) {
        throw std::logic_error("argument read after the main object was tested");
    }
}

int32_t CallArgs::Long(uint32_t pos, int32_t def) const {
    BeforeRead();
    return ParamAsLong(args_, pos, def);
}

bool CallArgs::Bool(uint32_t pos, bool def) const {
    BeforeRead();
    return ParamAsBool(args_, pos, def);
}

double CallArgs::Double(uint32_t pos, double def) const {
    BeforeRead();
    return ParamAsDouble(args_, pos, def);
}

std::u16string CallArgs::Wide(uint32_t pos) const {
    BeforeRead();
    return ParamAsWide(args_, pos);
}

std::string CallArgs::Utf8(uint32_t pos, const std::string& def) const {
    BeforeRead();
    return ParamAsUtf8(args_, pos, def);
}

std::vector<uint8_t> CallArgs::Bytes(uint32_t pos) const {
    BeforeRead();
    return ParamAsBytes(args_, pos);
}

}  // namespace hq
