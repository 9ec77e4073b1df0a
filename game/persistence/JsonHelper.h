// The board file's text: an array of records inside a wrapper object's `Items`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/CubeStorage.h"

namespace game {

/// Turns the board's records into the board file's text and back.
class JsonHelper {
public:
    /// The wrapper the array travels in; the file holds exactly this one member.
    struct Wrapper {
        std::vector<CubeStorage> Items;
    };

    /// What a read found. A text that is not a wrapper (not JSON, `Items` missing or not an
    /// array) is not `ok`; a readable wrapper may still have records left out, each with its
    /// reason, and records past `MAX_ITEMS`, only counted.
    struct Read {
        bool ok = false;
        /// Why the text is not a board, when it is not.
        std::string error;
        Wrapper wrapper;
        /// "record N: reason", N counted from 0 in file order.
        std::vector<std::string> skipped;
        std::size_t dropped = 0;
        /// The text began with a UTF-8 byte-order mark (read past, not part of the format).
        bool byteOrderMark = false;
    };

    /// Records kept from one file: more than a board can ever hold (the pool keeps 40 numbered
    /// cubes, heavy ones come on top), few enough that a hostile file makes no flood of cubes.
    static constexpr std::size_t MAX_ITEMS = 200;

    /// Compact text: no blanks or line breaks.
    static std::string ToJson(const std::vector<CubeStorage>& array);
    /// Two-space indented text, one member a line, when `prettyPrint` is set.
    static std::string ToJson(const std::vector<CubeStorage>& array, bool prettyPrint);
    static Read FromJson(std::string_view json);
};

}  // namespace game
