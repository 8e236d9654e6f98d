#include "model_file/model_file.h"

namespace planeframe {

std::string ModelFileError::Message() const { return path.empty() ? what : path + ": " + what; }

bool ReadModelFile(std::string_view, FrameModel&, ModelFileError& error) {
  error = {"", "not yet read"};
  return false;
}

std::string WriteModelFile(const FrameModel&) { return {}; }

}  // namespace planeframe
