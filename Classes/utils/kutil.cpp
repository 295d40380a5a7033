/*
 * Text, number and day helpers without state of their own. Arguments are taken by value, so the
 * functions edit their own copy and the caller's string stays as it was.
 */
#include "utils/kutil.h"

#include "engine/core/Clock.h"

namespace kutil {

// Empty pieces inside the text are kept and only a last empty one is dropped: "a,,b," with ","
// gives "a", "", "b". An empty text gives an empty list.
std::vector<std::string> split(std::string text, std::string delimiter) {
    std::vector<std::string> result;
    // An empty delimiter would be found at position 0 forever, so the loop below would never end.
    if (delimiter.empty()) {
        if (!text.empty()) result.push_back(text);
        return result;
    }
    size_t p;
    while ((p = text.find(delimiter)) != std::string::npos) {
        result.push_back(text.substr(0, p));
        text.erase(0, p + delimiter.size());
    }
    if (!text.empty()) result.push_back(text);
    return result;
}

// Joining the rest can form a new match, which is removed too: "aabb" without "ab" becomes "ab"
// and then "".
std::string removeChars(std::string text, std::string piece) {
    if (piece.empty()) return text;
    size_t p;
    while ((p = text.find(piece)) != std::string::npos) text.erase(p, piece.size());
    return text;
}

std::string to_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string to_upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string to_string(long long n) { return std::to_string(n); }

// Integer division cuts off the remainder, so 1999 gives "1K". Negative numbers fall through both
// tests and are written in full.
std::string getShortcutNumber(long long n) {
    if (n >= 1000000) return to_string(n / 1000000) + "M";
    if (n >= 1000) return to_string(n / 1000) + "K";
    return to_string(n);
}

std::string getDotNumber(long long n) {
    bool negative = n < 0;
    // The sign is cut from the text instead of negating n, which would overflow for the smallest
    // long long.
    std::string digits = negative ? std::to_string(n).substr(1) : std::to_string(n);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // The first group takes the digits left over from groups of three, or a full three so that no
    // dot comes first: 1234567 has 7 digits, lead is 1, and the result is "1.234.567".
    size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out.push_back('.');
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

long long getCurrenDay() { return engine::Clock::now() / 86400; }

}  // namespace kutil
