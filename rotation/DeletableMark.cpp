/*
 * Compares the last four characters, lowered in ASCII, with ".bmp": "A.BMP" passes, and "bmp" is
 * too short.
 */
#include "rotation/DeletableMark.h"

#include "platform/AsciiCase.h"

namespace lumora {

bool IsDeletableMark(std::string_view path) {
    if (path.size() < 4) {
        return false;
    }
    return AsciiLower(path.substr(path.size() - 4)) == ".bmp";
}

}  // namespace lumora
