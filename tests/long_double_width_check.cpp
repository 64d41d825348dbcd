// Compiled with a 64-bit long double by a test that expects the build to stop.
#include "runtime/extended.h"

int main() { return 0; }
