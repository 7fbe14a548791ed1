#pragma once
// Named GS addresses and limits: every address byte a message is built from, the
// part range and the value range.

namespace nolv::gs {

// Parts 1..16 and the data range of one value byte.
inline constexpr int kFirstPart = 1;
inline constexpr int kLastPart = 16;
inline constexpr int kMinValue = 0;
inline constexpr int kMaxValue = 127;

// First address byte of every message this program builds.
inline constexpr int kBlock = 0x40;

// 40 00 7F: GS reset.
inline constexpr int kSystemMid = 0x00;
inline constexpr int kGsResetLow = 0x7F;

// 40 01 xx: reverb, chorus and delay; their macros at 30, 38 and 50.
inline constexpr int kEffectMid = 0x01;
inline constexpr int kReverbMacroLow = 0x30;
inline constexpr int kChorusMacroLow = 0x38;
inline constexpr int kDelayMacroLow = 0x50;

// 40 02 xx: the two-band system EQ.
inline constexpr int kEqMid = 0x02;

// 40 03 xx: the insertion effect. 00 type, 03..16 the type's parameters,
// 17..19 send level to reverb, chorus, delay, 1B/1C control 1 source/depth,
// 1D/1E control 2 source/depth, 1F send EQ switch.
inline constexpr int kInsertionMid = 0x03;
inline constexpr int kInsTypeLow = 0x00;
inline constexpr int kInsParamFirstLow = 0x03;
inline constexpr int kInsParamLastLow = 0x16;
inline constexpr int kSendLevelLow = 0x17;
inline constexpr int kControlSourceLow[] = {0x1B, 0x1D};
inline constexpr int kControlDepthLow[] = {0x1C, 0x1E};
inline constexpr int kSendEqSwitchLow = 0x1F;

// 40 4x yy: per-part addresses, x the part's block. 20 EQ on/off, 22 EFX assign.
inline constexpr int kPartMidBase = 0x40;
inline constexpr int kPartEqSwitchLow = 0x20;
inline constexpr int kPartAssignLow = 0x22;

}  // namespace nolv::gs
