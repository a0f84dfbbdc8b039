/*
 * Stores the message in std::runtime_error, where what() reads it, beside a signed 16-bit code.
 */
#include <shell/exception.h>

namespace hq {

ZdPlugin_Exception::ZdPlugin_Exception(const std::string& message, int16_t code)
    : std::runtime_error(message), code_(code) {}

ZdPlugin_Exception::~ZdPlugin_Exception() = default;

int16_t ZdPlugin_Exception::code() const {
    return code_;
}

}  // namespace hq
