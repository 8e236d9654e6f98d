#include "model_file/model_file.h"

#include <gtest/gtest.h>
