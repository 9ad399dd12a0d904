#pragma once
// The saved record as XML text, in the dialect of the .NET XmlSerializer that the record format comes from.
#include "game/core/DataGame.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

/// What reading a stored text found.
struct RecordReadResult {
    /// The text is an XML document whose root element is DataGame.
    bool IsRecord = false;
    /// Defaults of a new record, overwritten by every field that read. Meaningful only when IsRecord.
    DataGame Data;
    /// Fields whose text did not parse and kept their default, e.g. "Coin", "CannonStatuses[3].NumTry".
    std::vector<std::string> Rejected;
    /// Fields that read but lay outside the range the game computes with and were brought to its nearest
    /// end (see DataGame::BringIntoRange).
    std::vector<std::string> Clamped;
    /// Why the text is not a record (empty when IsRecord).
    std::string Error;
};

/// Writes and reads DataGame as XML. Stateless.
class RecordXml {
public:
    /// The record as UTF-8 XML: utf-8 declaration, root DataGame with the xsi/xsd namespace attributes,
    /// one element per field in declaration order, two-space indentation. Values outside the game's ranges
    /// are written brought into range, so that the text always reads back, field for field, as written.
    static std::string Write(const DataGame& data);

    /// Reads a stored text. Accepts UTF-8 (with or without BOM) and UTF-16 with BOM, any declaration,
    /// namespace attributes or none, any whitespace; missing elements keep their defaults, unknown ones
    /// are ignored, the first of repeated elements wins; a second root element makes it no record, stray
    /// text outside the root is ignored; values are brought into the game's ranges. Does not grow the
    /// cannon list.
    static RecordReadResult Read(std::string_view text);

    /// Shortest text that reads back as the same float ("1.1", "24.2", "20", "1E+20").
    static std::string FormatFloat(float v);
};

}  // namespace qv
