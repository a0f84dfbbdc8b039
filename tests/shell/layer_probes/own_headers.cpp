// What the shell may include: its own headers, the host SDK and the string table.
#include <fmx/sdk.h>
#include <resources/string_table.h>
#include <shell/handles.h>
#include <shell/registration.h>
