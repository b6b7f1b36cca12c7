#pragma once

#include <cstdio>

namespace lumora {

// Whether a JPEG file's data runs to its end: its end-of-image marker (FF D9) lies within the last
// few kilobytes (a small trailer after it is common). A download cut short ends inside the
// compressed data, where that marker never stands. Reads only the file's tail, through `file`,
// whose position it leaves anywhere. False when the tail cannot be read.
bool EndsWithEndOfImage(std::FILE* file);

}  // namespace lumora
