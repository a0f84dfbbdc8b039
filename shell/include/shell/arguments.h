// One call's arguments: the host's argument vector with its size, asked of the host once when the call
// begins. The getters read through it and give an absent argument its default without asking the host
// (whose failure for a position past the end would give the same default, through a raised host error
// for every optional argument left out); no getter asks for the size again.
#pragma once

#include <fmx/sdk.h>

#include <cstdint>
#include <optional>

namespace hq {

class Arguments {
  public:
    // Asks the host for the vector's size. A failure of that question is not the call's failure: the
    // size stays unknown and the host answers for each argument instead.
    explicit Arguments(const fmx::DataVect& vect);
    explicit Arguments(const fmx_DataVect* vect) : Arguments(fmx::DataVect(vect)) {}

    const fmx::DataVect& Vect() const { return vect_; }

    // Whether position pos holds an argument; every position does while the size is unknown, so the
    // host's own answer for it decides.
    bool Has(uint32_t pos) const { return !count_ || pos < *count_; }

    // The number of arguments. While the size is unknown it is asked again, and a host failure then
    // passes to the caller.
    uint32_t Count() const;

  private:
    fmx::DataVect vect_;
    std::optional<uint32_t> count_;
};

}  // namespace hq
