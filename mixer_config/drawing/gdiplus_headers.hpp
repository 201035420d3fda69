#pragma once
// <gdiplus.h> with NOMINMAX: the MSVC headers want min and max in scope.
#include <windows.h>
#include <objidl.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>
