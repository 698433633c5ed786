// The PhotoCard window as the main window sees it.
#pragma once

#include "photocardport.h"

#include <memory>

namespace snv::shell {

std::unique_ptr<PhotoCardPort> makePhotoCardPort();

} // namespace snv::shell
