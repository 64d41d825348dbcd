// SPDX-License-Identifier: MIT
// Counts every heap allocation made through operator new in this program, so a benchmark can say
// how many allocations one operation makes.
#pragma once

#include <cstdint>

// Allocations through any form of operator new since the program started.
std::uint64_t AllocationCount() noexcept;
