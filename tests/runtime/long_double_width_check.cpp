// SPDX-License-Identifier: MIT
// Compiled with a 64-bit long double by a test that expects the build to stop.
#include "platform/runtime/extended.h"

int main() { return 0; }
