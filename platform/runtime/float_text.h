// SPDX-License-Identifier: MIT
// Conversions between text and extended numbers, and the decimal separator both use: reading
// (text_to_float.h), writing (float_to_text.h) and the separator (decimal_separator.h).
#pragma once

#include "platform/runtime/decimal_separator.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"
