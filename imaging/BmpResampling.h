#pragma once

#include "imaging/AreaResampler.h"
#include "imaging/BmpSource.h"

namespace lumora {

// Scales the rows a bitmap source has yet to give to `target`, a row at a time as they are
// decoded: the sink gets the target rows in the file's order (from the bottom up for a bottom-up
// file), with the pixels AreaResampler gives for the whole picture, which is never held. Error
// naming the file when it cannot be read, or when its rows are so long that the few held at once
// would pass the picture memory budget.
void ResampleBmp(BmpSource& source, PictureSize target, const AreaResampler::RowSink& sink);

}  // namespace lumora
