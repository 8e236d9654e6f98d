#include "frame_analysis/analyse_frame.h"

#include <gtest/gtest.h>
