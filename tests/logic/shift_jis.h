#pragma once
// A double-byte code page for tests, without the platform's tables.

// Shift-JIS (code page 932): whose second bytes include the backslash (0x5C),
// so that 0x95 0x5C is one character.
inline bool ShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
