// The shell may not see the kit: this include must not compile.
#include <kit/book.h>
