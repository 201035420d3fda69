#pragma once
#include "win32/handles.hpp"
