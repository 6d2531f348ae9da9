// The text, number and path helpers in one include.
#pragma once

#include "framework/core/ParseUtils.h"
#include "framework/core/PathUtils.h"
#include "framework/core/TextUtils.h"
