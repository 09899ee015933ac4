// Precompiled header of the test programs: the shared one plus GoogleTest.
#pragma once
#include "ZdrPch.h"
#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
