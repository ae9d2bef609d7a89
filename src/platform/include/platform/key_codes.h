// Key numbering shared by both backends: PC set-1 scan codes for held keys, and the typed-key
// codes of the prompt queue (characters as themselves, other keys as 256 + their scan code).
#ifndef BRIMSTACK_PLATFORM_KEY_CODES_H
#define BRIMSTACK_PLATFORM_KEY_CODES_H

namespace brimstack {

namespace scan {
constexpr int Escape = 1;
constexpr int Digit1 = 2;
constexpr int Digit2 = 3;
constexpr int Digit3 = 4;
constexpr int Digit4 = 5;
constexpr int Backspace = 14;
constexpr int Enter = 28;
constexpr int LeftShift = 42;
constexpr int RightShift = 54;
constexpr int F5 = 63;
constexpr int F8 = 66;
constexpr int F9 = 67;
constexpr int F10 = 68;
constexpr int Up = 72;  // also keypad 8
constexpr int KeypadMinus = 74;
constexpr int Left = 75;   // also keypad 4
constexpr int Right = 77;  // also keypad 6
constexpr int KeypadPlus = 78;
constexpr int Down = 80;  // also keypad 2
constexpr int Count = 128;
}  // namespace scan

namespace typed {
constexpr int Backspace = 8;
constexpr int Enter = 13;
// Escape backs out of the prompts that allow it (F9's and F8's); the others ignore it.
constexpr int Escape = 27;
constexpr int Extended = 256;  // + scan code, for keys that give no character
constexpr int extended(int scanCode) { return Extended + scanCode; }
// A character that is not printable ASCII ("é"): the prompt line holds this byte (shown as "?")
// and no prompt accepts an answer that holds it.
constexpr int Unprintable = 0x7F;
// The window's close box queues this code; the prompts ignore it.
constexpr int CloseRequest = Extended;
}  // namespace typed

}  // namespace brimstack

#endif
