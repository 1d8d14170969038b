// The virtual key codes the program names, as GETKEYSTATE and the canvas's key hook read
// them; letters and digits are their upper-case characters ('A' to 'Z', '0' to '9').
#pragma once

#include <cstdint>

constexpr int32_t VkShift = 16, VkCtrl = 17, VkAlt = 18, VkEsc = 27, VkSpace = 32, VkLeft = 37,
                  VkUp = 38, VkRight = 39, VkDown = 40, VkDelete = 46, VkF5 = 116, VkF6 = 117;
