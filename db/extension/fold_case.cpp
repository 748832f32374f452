// The case folding of the NOCASE extension: ICU's, as the program's own on
// Linux (platform::FoldCase).
#include <unicode/uchar.h>

#include "platform/platform.h"

namespace bs::platform {

char32_t FoldCase(char32_t c) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)); }

}  // namespace bs::platform
