/*
 * Defines the shared English record, the language service's default starting language.
 */
#include "shell/language_info.h"

namespace lantern {

const LanguageInfo LanguageInfo::English{"English"};

}  // namespace lantern
