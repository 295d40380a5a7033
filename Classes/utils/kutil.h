// String, number and day helpers used everywhere in the game.
#pragma once

#include <string>
#include <vector>

namespace kutil {

// Splits on every occurrence of the delimiter; a trailing empty piece is dropped.
std::vector<std::string> split(std::string text, std::string delimiter);
// Removes every occurrence of piece, searching from the start again after each removal.
std::string removeChars(std::string text, std::string piece);
// ASCII letters only; bytes from 0x80 (UTF-8 sequences) are left alone.
std::string to_lower(std::string text);
std::string to_upper(std::string text);
std::string to_string(long long n);
// 1000 → "1K", 1000000 → "1M"; no decimals.
std::string getShortcutNumber(long long n);
// 1234 → "1.234".
std::string getDotNumber(long long n);
// Seconds since 1970 (game clock) divided by 86400.
long long getCurrenDay();

}  // namespace kutil
