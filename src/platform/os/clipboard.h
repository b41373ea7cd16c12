// The desktop's clipboard, as the program's routines reach it.
#pragma once

#include <string>

namespace os {

// Replaces what the clipboard holds with `text`.
void copyToClipboard(const std::string& text);

} // namespace os
