// Reading and checking the dev server's request parameters: strict
// percent-decoding of a query or form body, one value per name, every value
// checked against its allowed characters and length, and a loggable form of
// the parameters with card numbers and checksums masked.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

namespace devserver {

using Params = std::map<std::string, std::string>;

struct ParseResult {
    Params params;
    std::string error;  // empty on success
};

// Field kinds with their character class and length limits.
enum class Field {
    ClientId,
    PartnerId,
    Imei,
    Uid,
    Operator,
    Item,
    OrderId,
    CardCode,
    CardSerial,
    Checksum,
    Number
};

class RequestCheck {
public:
    // "a=1&b=2" (no leading "?"). Rejects broken escapes, empty names, a name
    // given twice and names outside `allowed`.
    static ParseResult parse(const std::string& text, const std::set<std::string>& allowed);
    // "" when the value fits the field, else a short reason.
    static std::string checkField(Field field, const std::string& value);
    // Parameters for the request log: names in `masked` show only their length.
    static std::string loggable(const Params& params);
    static bool isMaskedName(const std::string& name);
};

}  // namespace devserver
