/*
 * Turns a query string or form body into a map of decoded parameters, vets single values by field
 * kind, and renders the map for the log. parse() checks names only; the characters and length of a
 * value are left to checkField(), which the caller has to run for each field. No state is kept
 * between calls, and errors come back as text, with an empty string meaning success.
 */
#include "devserver/RequestCheck.h"

#include <cstdlib>

namespace devserver {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Runs on pieces already split at '&' and '=', so an escaped %26 or %3D ends up as plain data.
// "%41" gives 4 * 16 + 1 = 65, 'A'; a cut-off "%4" or a non-hex digit gives nullopt.
std::optional<std::string> decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (s[i] == '+') {
            out.push_back(' ');  // form encoding; our fields never hold spaces, so this is rejected later
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// The ranges are spelled out so the result does not depend on the locale and bytes above 0x7f
// simply fail.
bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An empty string passes, so a minimum length has to be tested by the caller.
bool allOf(const std::string& v, const std::string& extra, bool lowerOnly = false) {
    for (char c : v) {
        bool ok = isAlnum(c) || extra.find(c) != std::string::npos;
        if (lowerOnly && c >= 'A' && c <= 'Z') ok = false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

ParseResult RequestCheck::parse(const std::string& text, const std::set<std::string>& allowed) {
    ParseResult result;
    // The limit applies to the raw text, before escapes shrink it.
    if (text.size() > 4096) {
        result.error = "parameters too long";
        return result;
    }
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(start, end - start);
        start = end + 1;
        // Stray separators are tolerated: "a=1&&b=2&" yields just a and b.
        if (pair.empty()) {
            if (end == text.size()) break;
            continue;
        }
        size_t eq = pair.find('=');
        auto name = decode(pair.substr(0, eq));
        // Only the first '=' splits, so Base64 padding at the end of a value survives. A name
        // without '=' gets an empty value.
        auto value = decode(eq == std::string::npos ? std::string() : pair.substr(eq + 1));
        if (!name || !value) {
            result.error = "malformed percent-encoding";
            return result;
        }
        if (name->empty()) {
            result.error = "empty parameter name";
            return result;
        }
        if (!allowed.count(*name)) {
            // The name comes from the request, so it is repeated in the message only when short
            // and made of plain characters.
            result.error =
                "unknown parameter " + (allOf(*name, "_") && name->size() < 32 ? *name : "(unprintable)");
            return result;
        }
        // emplace() leaves an existing entry alone and reports false. Names are compared after
        // decoding, so "a=1&%61=2" counts as a given twice.
        if (!result.params.emplace(*name, *value).second) {
            result.error = "parameter " + *name + " given twice";
            return result;
        }
        if (end == text.size()) break;
    }
    return result;
}

std::string RequestCheck::checkField(Field field, const std::string& v) {
    auto length = [&](size_t lo, size_t hi) { return v.size() >= lo && v.size() <= hi; };
    switch (field) {
        case Field::ClientId:
            return length(1, 64) && allOf(v, "_-") ? "" : "must be 1-64 letters, digits, '_' or '-'";
        case Field::PartnerId:
            return length(0, 64) && allOf(v, "_.-") ? ""
                                                    : "must be at most 64 letters, digits, '_', '.' or '-'";
        case Field::Imei:
            return length(0, 64) && allOf(v, "_.:-")
                       ? ""
                       : "must be at most 64 letters, digits, '_', '.', ':' or '-'";
        case Field::Uid:
        case Field::Number: {
            // At most ten digits reach strtoll, so it cannot overflow. 2147483647 passes and
            // 2147483648 is out of range, which keeps accepted values within a 32-bit int.
            if (!length(1, 10)) return "must be a decimal number";
            for (char c : v)
                if (c < '0' || c > '9') return "must be a decimal number";
            if (std::strtoll(v.c_str(), nullptr, 10) > 2147483647LL) return "out of range";
            return "";
        }
        case Field::Operator:
            return length(1, 16) && allOf(v, "_") ? "" : "must be 1-16 letters, digits or '_'";
        case Field::Item:
            return length(1, 64) && allOf(v, "._-", true)
                       ? ""
                       : "must be 1-64 lower-case letters, digits, '.', '_' or '-'";
        case Field::OrderId:
            return length(1, 64) && allOf(v, "-") ? "" : "must be 1-64 letters, digits or '-'";
        case Field::CardCode:
        case Field::CardSerial:
            return length(1, 32) && allOf(v, "") ? "" : "must be 1-32 letters or digits";
        case Field::Checksum:
            return length(56, 56) && allOf(v, "+/=") ? "" : "must be 56 Base64 characters";
    }
    // Reached only with a value outside the enumerators, as every case above returns.
    return "unknown field";
}

// Names match exactly and in lower case; a new parameter with secret content has to be added here
// to stay out of the log.
bool RequestCheck::isMaskedName(const std::string& name) {
    return name == "code" || name == "serial" || name == "checksum" || name == "key";
}

// The map is sorted, so parameters appear by name and not in request order: "code=(5 chars)
// uid=1000".
std::string RequestCheck::loggable(const Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += ' ';
        out += name + '=';
        if (isMaskedName(name)) {
            out += '(' + std::to_string(value.size()) + " chars)";
        } else {
            // Printable ASCII only, so a log line cannot be forged or garbled.
            std::string shown = value.size() > 64 ? value.substr(0, 64) + "..." : value;
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
            out += shown;
        }
    }
    return out;
}

}  // namespace devserver
