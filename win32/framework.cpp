#include "win32/framework.hpp"
