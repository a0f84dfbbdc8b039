// The module's only export: the host announces every plug-in event through it.
#include <functions/registration_table.h>
#include <shell/registration.h>

extern "C" __attribute__((visibility("default"))) void FMExternCallProc(fmx_CallBlock* block) {
    hq::HandleExternCall(block, hq::RegistrationTable());
}
