// The file operations the kit's workbooks are made with: they pick the codec of the workbook's kind
// and read and write files and bytes through it.
#pragma once

#include <memory>

#include "model/file_operations.h"

namespace kit::io {

std::unique_ptr<FileOperations> MakeBookFiles();

}  // namespace kit::io
