// The one callback behind every QT_k_ constant function.
#include "functions/constants.h"

#include <fmx/sdk.h>

#include "shell/protected_call.h"
#include "shell/results.h"

namespace hq {

// An id that is not a constant fails like any other exception: the host only calls with registered
// ids, but the table is never read outside its bounds.
fmx_errcode ConstantFunction(int16_t id, const fmx_ExprEnv* /*env*/, const fmx_DataVect* /*args*/,
                             fmx_Data* result) {
    return ProtectedCall<CallRules::Constant>([&] {
        fmx::Data data(result);
        SetResultNumber(static_cast<double>(ConstantValue(id)), data);
        return kCodeOk;
    });
}

}  // namespace hq
