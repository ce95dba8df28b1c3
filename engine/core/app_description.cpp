/*
 * Keeps the program's description in one function-local static, which holds the defaults until a
 * new description replaces it.
 */
#include "engine/core/app_description.h"

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace engine {
namespace {

AppDescription& described() {
  static AppDescription description;
  return description;
}

}  // namespace

void set_app_description(AppDescription description) {
  if (!is_safe_file_name(description.data_folder)) {
    log_error("app", "data folder name \"" + description.data_folder + "\" is not one safe file name; keeping \"" +
                         described().data_folder + "\"");
    // Just the folder name falls back; the new title and id still take effect.
    description.data_folder = described().data_folder;
  }
  described() = std::move(description);
}

const AppDescription& app_description() { return described(); }

}  // namespace engine
