#include "model/model_store.h"

namespace planeframe {

ModelStore Model;

}  // namespace planeframe
