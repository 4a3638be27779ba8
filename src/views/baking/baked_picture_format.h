#pragma once

#include <QtGlobal>

// The layout of a baked picture: this header, then height rows of width premultiplied ARGB32 pixels in the byte
// order of the machine that built the program (the one that reads them).
namespace baked_picture {

struct Header
{
    char magic[8] = {'O', 'U', 'R', 'L', 'P', 'I', 'X', '1'};
    quint32 width = 0;
    quint32 height = 0;
};

} // namespace baked_picture
