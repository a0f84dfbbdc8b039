// The shell may not see the functions: this include must not compile.
#include <functions/registration_table.h>
