// The one callback behind every QT_k_ constant function.
#include "functions/constants.h"

#include <fmx/sdk.h>

#include <exception>
#include <new>

#include "shell/last_error.h"
#include "shell/results.h"

namespace hq {

fmx_errcode ConstantFunction(int16_t id, const fmx_ExprEnv* /*env*/, const fmx_DataVect* /*args*/,
                             fmx_Data* result) {
    ClearLastError();
    int16_t code = 0;
    try {
        fmx::Data data(result);
        SetResultNumber(static_cast<double>(ConstantValue(id)), data);
    } catch (const std::bad_alloc&) {
        code = 7;
    } catch (const std::exception&) {
        // Includes an id that is not a constant: the host only calls with registered ids,
        // but the table is never read outside its bounds.
        code = -1;
    }
    return static_cast<fmx_errcode>(ReportError(code, false));
}

}  // namespace hq
