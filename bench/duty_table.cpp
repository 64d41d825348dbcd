#include "duty_table.h"

namespace {

constexpr TDutyTexts kDuties[] = {
#include "duty_table.inc"
};

}  // namespace

std::span<const TDutyTexts> DutyTable() noexcept { return kDuties; }
